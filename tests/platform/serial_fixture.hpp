#pragma once
// What the serial port tests share on both systems: the simulated testers of the case
// (support/sim_test.hpp), on POSIX in a temporary data folder, and reading a few bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial_port.hpp"
#include "support/sim_test.hpp"
#ifndef _WIN32
#include "support/data_folder.hpp"
#endif

namespace tvk310_exporter::platform {

constexpr std::uint32_t BAUD = 115200;
constexpr std::string_view IDENTITY_COMMAND =
    "{\"command\":{\"type\":\"testerInfo\",\"property\":\"\"}}\r\n";

// What the simulator answers IDENTITY_COMMAND with, in bytes: what SimTest::wait_sent waits for
// (under Wine it waits a while instead).
inline std::size_t identity_reply_size() {
#ifdef _WIN32
    return 0;
#else
    return tester_sim::reply_bytes(tester_sim::default_packages().identity).size();
#endif
}

inline std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Reads until `want` bytes came or a read fails.
inline std::string read_some(SerialPort& port, std::size_t want) {
    std::string got;
    std::uint8_t buffer[512];
    while (got.size() < want) {
        auto n = port.read(buffer);
        if (!n) break;
        got.append(reinterpret_cast<char*>(buffer), *n);
    }
    return got;
}

class SimulatedPort : public test::SimTest {
#ifndef _WIN32
  protected:
    test::DataFolder home;
#endif
};

}  // namespace tvk310_exporter::platform
