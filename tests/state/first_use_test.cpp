/*
 * Tests the process-wide folders. APP_DATA_DIR is computed once from the environment, created
 * along with its parents, and returns the same object to every thread. If the folder cannot be
 * created, the call throws. TEMP_DIR reports an error while its parent folder cannot be made, then
 * creates a folder and keeps returning it.
 */
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data_home.hpp"
#include "state/state.hpp"

namespace tvk310_exporter {
namespace {

TEST(AppDataDir, ThreadsTouchingItAtOnceGetTheOneFolderWithItsParentsCreated) {
    auto expected = test::test_home() / "data" / "share" / "SW-TVK-310";
    // The parent folder must not exist yet, so the call below is what creates it.
    ASSERT_FALSE(std::filesystem::exists(expected.parent_path()));

    constexpr int kThreads = 8;
    // The barrier releases all eight threads together, so their first calls race.
    std::barrier start(kThreads);
    std::vector<const std::filesystem::path*> seen(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = &state::APP_DATA_DIR();
            });
        }
    }
    for (const auto* p : seen) {
        EXPECT_EQ(p, seen.front()) << "every caller gets the same object";
        EXPECT_EQ(*p, expected);
    }
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST(AppDataDir, KeepsItsFirstValueWhenTheEnvironmentChangesLater) {
    auto first = state::APP_DATA_DIR();
    ::setenv("XDG_DATA_HOME", (test::test_home() / "elsewhere").c_str(), 1);
    EXPECT_EQ(state::APP_DATA_DIR(), first);
    EXPECT_FALSE(std::filesystem::exists(test::test_home() / "elsewhere"));
}

TEST(AppDataDir, StopsWhenTheFolderCannotBeCreated) {
    // A fresh process, so that the folder is not already made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A regular file stands where the data folder's parent would be, so the folder cannot be
    // created under it. The child prints the runtime_error message and exits with 3, and both are
    // checked.
    auto blocker = test::test_home() / "a_file";
    { std::ofstream(blocker) << "x"; }
    EXPECT_EXIT(
        {
            ::setenv("XDG_DATA_HOME", blocker.c_str(), 1);
            try {
                state::APP_DATA_DIR();
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "%s\n", e.what());
                std::exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "Cannot create the data folder");
}

// While TMPDIR names a missing folder, the call fails. Once TMPDIR points at the "tmp" folder, it
// makes a subfolder there and returns that same path on later calls.
TEST(TempDir, FailsWhileNoTemporaryFolderExistsThenCreatesOneAndKeepsIt) {
    auto tmp = test::test_home() / "tmp";
    ::setenv("TMPDIR", (test::test_home() / "missing").c_str(), 1);
    auto failed = state::TEMP_DIR();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Unable to create a temporary directory.");

    ::setenv("TMPDIR", tmp.c_str(), 1);
    auto made = state::TEMP_DIR();
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(made->parent_path(), tmp);
    EXPECT_TRUE(std::filesystem::is_directory(*made));
    auto again = state::TEMP_DIR();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *made);
}

}  // namespace
}  // namespace tvk310_exporter
