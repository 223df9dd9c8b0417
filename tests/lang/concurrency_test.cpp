// Switching the language while other threads look texts up.
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "lang_fixture.hpp"

namespace lang = tvk310_exporter::lang;
using lang::Language;

TEST(LanguageSwitch, ConcurrentLookupsSeeTheOldOrTheNewTextNeverAMix) {
    // set_language loads its databases from the working directory, so the build directory must
    // hold them.
    lang::test::ScopedWorkingDirectory cwd(TVK_BINARY_DIR);
    // A plain key, a key reached through two aliases, a decoded one and an unknown one.
    const std::array<const char*, 5> keys = {"NOT_SPECIFIED", "SMALL_SMALL_Z_REF", "MEAS",
                                             "CONTRACTOR_ADDRESS", "NO_SUCH_KEY"};
    // The reference texts of both languages are taken on one thread before any reader starts.
    std::array<std::array<std::string, 5>, 2> expected;
    for (int l = 0; l < 2; ++l) {
        lang::set_language(l == 0 ? Language::ENG : Language::GER);
        for (std::size_t k = 0; k < keys.size(); ++k) expected[l][k] = lang::tr(keys[k]);
    }
    // Without these differences a reader could not tell the two languages apart, and the test
    // would prove nothing.
    ASSERT_NE(expected[0][0], expected[1][0]);
    ASSERT_NE(expected[0][3], expected[1][3]);  // "Contractor's address" is decoded

    constexpr int READERS = 4;
    constexpr int SWITCHES = 12;
    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    std::array<std::atomic<long>, READERS> lookups{};
    std::array<std::array<std::atomic<long>, 2>, READERS> seen{};
    std::vector<std::thread> readers;
    for (int r = 0; r < READERS; ++r)
        readers.emplace_back([&, r] {
            for (std::size_t k = 0; !done.load(); k = (k + 1) % keys.size()) {
                const std::string text = lang::tr(keys[k]);
                const bool old_text = text == expected[0][k];
                const bool new_text = text == expected[1][k];
                if (!old_text && !new_text) unexpected.fetch_add(1);
                // A text equal in both languages, such as the unknown key's, counts toward
                // neither. A text that fits neither language counts as a torn result.
                if (old_text != new_text) seen[r][new_text ? 1 : 0].fetch_add(1);
                lookups[r].fetch_add(1);
            }
        });

    for (int s = 0; s < SWITCHES; ++s) {
        lang::set_language(s % 2 == 0 ? Language::ENG : Language::GER);
        // Let every reader do a few lookups in the language just set before switching again.
        for (auto& count : lookups) {
            const long before = count.load();
            while (count.load() < before + 20) std::this_thread::yield();
        }
    }
    done = true;
    for (auto& t : readers) t.join();

    EXPECT_EQ(unexpected.load(), 0);
    for (int r = 0; r < READERS; ++r) {
        // Every reader must have seen both languages at least once.
        EXPECT_GT(seen[r][0].load(), 0) << r;
        EXPECT_GT(seen[r][1].load(), 0) << r;
    }
    // English is restored for the tests that follow.
    lang::set_language(Language::ENG);
}
