#pragma once
// What the tests of the tester link share: a temporary data folder for the simulators, a
// recorder of message boxes, fixed translations of the box texts, and a clean slot.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "communication/packages.hpp"
#include "communication/text.hpp"
#include "communication/uart.hpp"
#include "lang/database.hpp"
#include "platform/message_box.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"
#include "tester_sim/test_support.hpp"

namespace tvk310_exporter::test {

namespace sim = tester_sim;
namespace uart = communication::uart;

inline const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        lang::set_translations_for_testing({{"FAILED_TO_FIND", "Tester not found"},
                                            {"DEVICE_NO_LONGER_PRESENT", "The device is gone"},
                                            {"DEBUGGING_STEPS", "Check the cable"}});
    }
    void TearDown() override { uart::close_port(); }

    std::vector<std::string> trace() { return log->messages(LINK_TARGET, spdlog::level::trace); }
    std::vector<std::string> debug() { return log->messages(LINK_TARGET, spdlog::level::debug); }
    std::vector<std::string> errors() { return log->messages(LINK_TARGET, spdlog::level::err); }

    sim::DataHome home;
    BoxRecorder recorder;
    ScopedCapture log;
};

inline std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace tvk310_exporter::test
