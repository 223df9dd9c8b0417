/*
 * Checks the log module's shared sink list and level: a captured sink sees loggers made both
 * before and after it was added, the level holds back finer messages, and an environment variable
 * changes the level only when it names one.
 */
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/capture_sink.hpp"

namespace tvk310_exporter::log {
namespace {

TEST(Log, SinkSeesEveryLoggerAndLevelFilters) {
    auto early = get("tvk310_exporter::a");  // exists before the sink is attached
    auto capture = std::make_shared<test::CaptureSink>();
    add_sink(capture);
    set_level(spdlog::level::debug);
    auto late = get("tvk310_exporter::b");
    early->debug("one {}", 1);
    // Trace is below the debug level set above, so the capture never sees it and holds two events
    // in the end.
    late->trace("hidden");
    late->info("two");
    EXPECT_EQ(get("tvk310_exporter::a"), early);
    remove_sink(capture);
    // Once removed, the sink receives nothing, not even an error.
    early->error("after removal");
    auto events = capture->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].target, "tvk310_exporter::a");
    EXPECT_EQ(events[0].level, spdlog::level::debug);
    EXPECT_EQ(events[0].message, "one 1");
    EXPECT_EQ(events[1].target, "tvk310_exporter::b");
    EXPECT_EQ(events[1].message, "two");
}

TEST(Log, LevelFromEnvironment) {
    setenv("TVK_TEST_LEVEL", "Debug", 1);
    EXPECT_TRUE(set_level_from_env("TVK_TEST_LEVEL"));
    EXPECT_EQ(level(), spdlog::level::debug);
    // A value that names no level returns false and leaves the debug level set before in place.
    setenv("TVK_TEST_LEVEL", "nonsense", 1);
    EXPECT_FALSE(set_level_from_env("TVK_TEST_LEVEL"));
    EXPECT_EQ(level(), spdlog::level::debug);
    unsetenv("TVK_TEST_LEVEL");
    EXPECT_FALSE(set_level_from_env("TVK_TEST_LEVEL"));
}

}  // namespace
}  // namespace tvk310_exporter::log
