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
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/translations.hpp"
#include "tester_sim/test_support.hpp"

namespace tvk310_exporter::test {

namespace sim = tester_sim;
namespace uart = communication::uart;

inline const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override { pin_link_box_texts(); }
    void TearDown() override { uart::close_port(); }

    std::vector<std::string> trace() { return log->messages(LINK_TARGET, spdlog::level::trace); }
    std::vector<std::string> debug() { return log->messages(LINK_TARGET, spdlog::level::debug); }
    std::vector<std::string> errors() { return log->messages(LINK_TARGET, spdlog::level::err); }

    test::DataFolder home;
    BoxRecorder recorder;
    ScopedCapture log;
};

inline std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace tvk310_exporter::test
