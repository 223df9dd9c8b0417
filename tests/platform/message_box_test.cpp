/*
 * Checks that set_message_box_handler routes show_message_box calls to the installed handler,
 * whether they come from another thread or the calling one. With no handler, the box becomes a
 * warning line under the message_box logger. The previous handler is put back at the end, so other
 * tests keep theirs.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/message_box.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::platform {
namespace {

TEST(MessageBox, RecorderGetsBoxesFromAnyThreadAndDefaultLogs) {
    std::vector<std::tuple<BoxKind, std::string, std::string>> seen;
    auto previous = set_message_box_handler(
        [&](BoxKind k, const std::string& t, const std::string& x) { seen.emplace_back(k, t, x); });
    // The thread is joined before anything reads `seen`, so the handler's vector needs no lock.
    std::thread([] { show_message_box(BoxKind::Error, "Title", "Text"); }).join();
    show_message_box(BoxKind::Warning, "W", "w");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(BoxKind::Error, std::string("Title"), std::string("Text")));
    EXPECT_EQ(std::get<0>(seen[1]), BoxKind::Warning);

    // Back to the default, which has no main loop to run on here and logs the box.
    set_message_box_handler(nullptr);
    test::ScopedCapture log;
    show_message_box(BoxKind::Error, "Failed", "Gone");
    auto lines = log->messages("tvk310_exporter::platform::message_box", spdlog::level::warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Failed"), std::string::npos);
    EXPECT_NE(lines[0].find("Gone"), std::string::npos);
    // Once the handler is replaced, the recorder no longer sees boxes.
    EXPECT_EQ(seen.size(), 2u);
    set_message_box_handler(std::move(previous));
}

}  // namespace
}  // namespace tvk310_exporter::platform
