#include "log/log_file.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.hpp"

#include "log/log.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::log {
namespace {

namespace fs = std::filesystem;

fs::path fresh_dir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("tvk_app_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

TEST(LineWriter, WritesEverythingInOrderAndFlushesWhenIdle) {
    std::vector<std::string> out;
    int flushes = 0;
    {
        LineWriter writer([&](std::string_view l) { out.emplace_back(l); }, [&] { ++flushes; }, 16);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(writer.push("line " + std::to_string(i) + "\n"));
    }  // the destructor writes out what is queued
    ASSERT_EQ(out.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], "line " + std::to_string(i) + "\n");
    EXPECT_GE(flushes, 1);
}

TEST(LineWriter, FullQueueDropsNewLinesWithoutWaiting) {
    std::promise<void> entered, release;
    auto release_future = release.get_future().share();
    std::vector<std::string> out;
    bool first = true;
    {
        LineWriter writer(
            [&](std::string_view l) {
                if (first) {  // hold the writer thread inside its first line
                    first = false;
                    entered.set_value();
                    release_future.wait();
                }
                out.emplace_back(l);
            },
            {}, 3);
        ASSERT_TRUE(writer.push("a"));
        entered.get_future().wait();
        // The queue is empty again and the writer is stuck: three fit, the rest are dropped.
        auto start = std::chrono::steady_clock::now();
        std::vector<bool> accepted;
        for (const char* l : {"b", "c", "d", "e", "f"}) accepted.push_back(writer.push(l));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false, false}));
        EXPECT_EQ(writer.dropped(), 2u);
        release.set_value();
    }
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The writer takes what is queued in one go; the lines it has taken but not written yet still
// count, so the lines waiting never exceed the bound.
TEST(LineWriter, LinesTakenButNotYetWrittenStillCount) {
    std::promise<void> at_a, at_b, go_a, go_b;
    auto go_a_f = go_a.get_future().share(), go_b_f = go_b.get_future().share();
    std::vector<std::string> out;
    {
        LineWriter writer(
            [&](std::string_view l) {
                if (l == "a") {
                    at_a.set_value();
                    go_a_f.wait();
                } else if (l == "b") {
                    at_b.set_value();
                    go_b_f.wait();
                }
                out.emplace_back(l);
            },
            {}, 3);
        ASSERT_TRUE(writer.push("a"));
        at_a.get_future().wait();
        std::vector<bool> accepted;
        for (const char* l : {"b", "c", "d"}) accepted.push_back(writer.push(l));
        EXPECT_EQ(accepted, (std::vector<bool>{true, true, true}));
        // The writer takes b, c and d together and stops inside b: c and d still wait.
        go_a.set_value();
        at_b.get_future().wait();
        accepted.clear();
        for (const char* l : {"e", "f", "g"}) accepted.push_back(writer.push(l));
        EXPECT_EQ(accepted, (std::vector<bool>{true, false, false}));
        EXPECT_EQ(writer.dropped(), 2u);
        go_b.set_value();
    }
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(LogFile, AppendsPlainDebugLinesFromEveryModule) {
    auto dir = fresh_dir("log");
    auto path = dir / "logs" / "latest.log";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "earlier run\n";
    {
        auto guard = install_log_file(path);
        ASSERT_TRUE(guard) << guard.error();
        log::get("tvk310_exporter::communication::uart")->trace("serial bytes");
        log::get("tvk310_exporter::communication::uart")->debug("probing {}", "COM3");
        log::get("tvk310_exporter")->error("Client not found");
    }
    // After the guard is gone nothing more reaches the file.
    log::get("tvk310_exporter")->error("too late");
    std::string text = test::read_file(path);
    std::istringstream lines(text);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    ASSERT_EQ(got.size(), 3u) << text;
    EXPECT_EQ(got[0], "earlier run");
    EXPECT_NE(got[1].find(" debug   tvk310_exporter::communication::uart: probing COM3"),
              std::string::npos)
        << got[1];
    EXPECT_NE(got[2].find(" error   tvk310_exporter: Client not found"), std::string::npos)
        << got[2];
    // 2026-01-31T12:34:56.123456Z
    EXPECT_EQ(got[1].size() > 27 ? got[1][26] : ' ', 'Z') << got[1];
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no colour codes";
    fs::remove_all(dir);
}

// Bytes from a device or a file may reach a message: the file gets U+FFFD in their place.
TEST(LogFile, NeverWritesInvalidUtf8) {
    auto dir = fresh_dir("log_utf8");
    auto path = dir / "latest.log";
    {
        auto guard = install_log_file(path);
        ASSERT_TRUE(guard) << guard.error();
        log::get("tvk310_exporter::download")->error("cut: x\xC5");
        log::get("tvk310_exporter::download")->error("whole: \xC5\x99");
    }
    const std::string text = test::read_file(path);
    EXPECT_TRUE(text::is_valid_utf8(text)) << text;
    EXPECT_NE(text.find("cut: x\xEF\xBF\xBD\n"), std::string::npos) << text;
    EXPECT_NE(text.find("whole: \xC5\x99\n"), std::string::npos) << text;
    fs::remove_all(dir);
}

TEST(LogFile, CreatesTheFolderAndReportsWhatCannotBeOpened) {
    auto dir = fresh_dir("logdir");
    {
        auto guard = install_log_file(dir / "a" / "b" / "latest.log");
        ASSERT_TRUE(guard) << guard.error();
    }
    EXPECT_TRUE(fs::exists(dir / "a" / "b" / "latest.log"));
    fs::create_directories(dir / "blocked");
    auto failed = install_log_file(dir / "blocked");  // a folder where the file should be
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("blocked"), std::string::npos) << failed.error();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tvk310_exporter::log
