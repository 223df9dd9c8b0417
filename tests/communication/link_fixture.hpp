#pragma once
// What the tests of the tester link share, on both systems: the simulated testers of the case
// (support/sim_test.hpp), a recorder of message boxes, fixed translations of the box texts, the
// link's log and a clean slot; on POSIX a temporary data folder for the simulators' links.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "communication/packages.hpp"
#include "communication/text.hpp"
#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"
#include "support/sim_test.hpp"
#include "support/translations.hpp"
#include "tester_sim/simulator.hpp"
#ifndef _WIN32
#include "support/data_folder.hpp"
#endif

namespace tvk310_exporter::state {
inline void PrintTo(const QzSerialInfo& info, std::ostream* os) { *os << debug_string(info); }
}  // namespace tvk310_exporter::state

namespace tvk310_exporter::communication::uart {
inline void PrintTo(const ScanResult& found, std::ostream* os) {
    *os << "testers " << ::testing::PrintToString(found.testers) << ", busy "
        << ::testing::PrintToString(found.busy);
}
}  // namespace tvk310_exporter::communication::uart

namespace tvk310_exporter::test {

namespace sim = tester_sim;
using Entries = std::vector<state::QzSerialInfo>;
namespace uart = communication::uart;

inline const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class LinkTest : public SimTest {
  protected:
    void SetUp() override { pin_link_box_texts(); }
    void TearDown() override {
        uart::close_port();
        SimTest::TearDown();
    }

    std::vector<std::string> trace() { return log->messages(LINK_TARGET, spdlog::level::trace); }
    std::vector<std::string> debug() { return log->messages(LINK_TARGET, spdlog::level::debug); }
    std::vector<std::string> errors() { return log->messages(LINK_TARGET, spdlog::level::err); }

    static std::chrono::milliseconds held_timeout() {
        auto guard = uart::CONNECTION().mutex.lock();
        return uart::CONNECTION().port->timeout();
    }

    // The box with the exchange's reason as its second line (any reason when none is given).
    void expect_debugging_box_once(const std::string& reason = {}) {
        auto boxes = recorder.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
        EXPECT_EQ(boxes[0].title, "Tester not found");
        if (reason.empty()) {
            EXPECT_TRUE(boxes[0].text.starts_with("Check the cable\n")) << boxes[0].text;
            EXPECT_GT(boxes[0].text.size(), std::string("Check the cable\n").size());
        } else {
            EXPECT_EQ(boxes[0].text, "Check the cable\n" + reason);
        }
    }

#ifndef _WIN32
    test::DataFolder home;
#endif
    const sim::Packages packages = sim::default_packages();
    const std::string identity_reply = sim::reply_bytes(packages.identity);
    BoxRecorder recorder;
    ScopedCapture log;
};

// The suites whose cases run on both systems (link_cases.cpp) and on one (the others).
class Connection : public LinkTest {};
class Exchange : public LinkTest {};
class Exports : public LinkTest {};
class Discovery : public LinkTest {};

// What `run` gives and how long it took.
template <class Run>
auto timed(Run run) {
    const auto start = std::chrono::steady_clock::now();
    auto result = run();
    return std::pair{std::move(result), since(start)};
}

// The reply to `command` and how long it took.
inline auto timed_exchange(std::string_view command) {
    return timed([command] { return uart::write_and_read(command); });
}

inline bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace tvk310_exporter::test
