// Texts of every shape give the same result whichever way their key is formed (short ASCII on the
// stack, everything else the general way), and prepared results follow the map they came from.
#include <future>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "lang/text.hpp"

namespace lang = tvk310_exporter::lang;

namespace {

// "ab_c0" repeated to `length` characters.
std::string lower_key(std::size_t length) {
    const std::string pattern = "ab_c0";
    std::string key;
    for (std::size_t i = 0; i < length; ++i) key += pattern[i % pattern.size()];
    return key;
}

// `text` with a double quote before it, after it and at `at`.
std::string with_quotes(std::string text, std::size_t at) {
    text.insert(at, 1, '"');
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

}  // namespace

TEST(KeyForms, KeysOfEveryLengthAreFoundInAnyCaseAndWithQuotes) {
    std::unordered_map<std::string, std::string> map;
    for (std::size_t length = 1; length <= 300; ++length)
        map[lang::to_upper_ascii(lower_key(length))] = "text " + std::to_string(length);
    lang::set_translations_for_testing(map);

    for (std::size_t length = 1; length <= 300; ++length) {
        const std::string key = lower_key(length);
        const std::string expected = "text " + std::to_string(length);
        for (const std::string& text : {key, with_quotes(key, length / 2)}) {
            EXPECT_EQ(lang::tr(text), expected) << text;
            EXPECT_EQ(lang::try_tr(text), expected) << text;
            EXPECT_EQ(lang::tr_or_original(text), expected) << text;
        }
        // One letter more is no key: upper-cased by tr, kept by tr_or_original.
        const std::string unknown = key + "q";
        EXPECT_EQ(lang::tr(unknown), lang::to_upper_ascii(unknown)) << unknown;
        EXPECT_EQ(lang::tr_or_original(with_quotes(unknown, 0)), unknown) << unknown;
        EXPECT_EQ(lang::try_tr(unknown), std::nullopt) << unknown;
    }
}

TEST(KeyForms, OnlyLettersChangeAndNonAsciiAnywhereGetsTheFullMapping) {
    lang::set_translations_for_testing({});
    struct Case {
        std::string text;
        std::string upper;
    };
    // The bytes next to 'a' and 'z' ('`', '{', '@', '[') stay as they are, at every position of
    // an eight-byte word; a byte outside ASCII in the first word, the last full word or the tail
    // makes the whole text take the full mapping.
    std::vector<Case> cases = {
        {"`az{@AZ[", "`AZ{@AZ["},
        {"x`az{@AZ[\\]^_|}~ 09-.", "X`AZ{@AZ[\\]^_|}~ 09-."},
        {"ab`{z@[y`{", "AB`{Z@[Y`{"},
        {"\"\"", ""},
        {"é_abcdefgh", "É_ABCDEFGH"},
        {"abcdefgh_é", "ABCDEFGH_É"},
        {"abcdefghijklmnoé", "ABCDEFGHIJKLMNOÉ"},
        {"abcdefghijklmnopé", "ABCDEFGHIJKLMNOPÉ"},
        {"\"straße\"", "STRASSE"},
    };
    for (std::size_t shift = 0; shift < 8; ++shift)
        cases.push_back({std::string(shift, 'm') + "`z{a", std::string(shift, 'M') + "`Z{A"});
    for (const auto& c : cases) {
        EXPECT_EQ(lang::tr(c.text), c.upper) << c.text;
        EXPECT_EQ(lang::try_tr(c.text), std::nullopt) << c.text;
    }
}

TEST(KeyForms, AKeyOfTheMapWinsOverTheSameNameInTheAliasTable) {
    // MEAS is in the alias table (to T_MEAS); a map that holds MEAS itself decides.
    lang::set_translations_for_testing({{"MEAS", "direct &amp;amp;"}, {"T_MEAS", "via alias"}});
    EXPECT_EQ(lang::tr("meas"), "direct &amp;");
    EXPECT_EQ(lang::try_tr("meas"), "direct &amp;amp;");
    EXPECT_EQ(lang::tr_or_original("meas"), "direct &amp;amp;");

    lang::set_translations_for_testing({{"T_MEAS", "via alias"}});
    EXPECT_EQ(lang::tr("meas"), "via alias");
    EXPECT_EQ(lang::try_tr("meas"), "via alias");
}

TEST(KeyForms, TheTitleSuffixGoesOnAnUntranslatedTitleToo) {
    lang::set_translations_for_testing({});
    EXPECT_EQ(lang::tr("Application_Title"), "APPLICATION_TITLE - 1.0.6");
    EXPECT_EQ(lang::try_tr("Application_Title"), std::nullopt);
    EXPECT_EQ(lang::tr_or_original("Application_Title"), "Application_Title");
}

TEST(KeyForms, AThreadThatLookedUpBeforeAReplacementSeesTheNewTexts) {
    lang::set_translations_for_testing({{"NOT_SPECIFIED", "old"}, {"T_MEAS", "old meas"}});
    std::promise<void> replaced;
    std::promise<std::string> before;
    std::promise<std::string> after;
    auto before_result = before.get_future();
    auto after_result = after.get_future();
    std::thread reader([&, replaced_done = replaced.get_future()]() mutable {
        before.set_value(lang::tr("not_specified") + "|" + lang::tr("meas"));
        replaced_done.wait();
        after.set_value(lang::tr("not_specified") + "|" + lang::tr("meas") + "|" +
                        lang::tr_or_original("not_specified"));
    });
    EXPECT_EQ(before_result.get(), "old|old meas");
    lang::set_translations_for_testing({{"NOT_SPECIFIED", "new"}, {"T_MEAS", "new meas"}});
    replaced.set_value();
    EXPECT_EQ(after_result.get(), "new|new meas|new");
    reader.join();
}
