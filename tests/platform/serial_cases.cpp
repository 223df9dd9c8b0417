// The serial port cases that run on both systems: built into platform_tests here and into
// windows_platform_tests for Wine (tests/windows), against the simulated testers they name.
#include <thread>

#include "serial_fixture.hpp"

namespace tvk310_exporter::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(SimulatedPort, ReadThatGetsNothingIsATimeOutFailure) {
    require({{"COM3", "silent"}});
    auto port = SerialPort::open("COM3", BAUD, 150ms);
    ASSERT_TRUE(port) << port.error().message;
    EXPECT_EQ(port->timeout(), 150ms);
    std::uint8_t buffer[16];
    auto start = Clock::now();
    auto got = port->read(buffer);
    auto took = Clock::now() - start;
    ASSERT_FALSE(got);
    EXPECT_TRUE(got.error().timed_out);
    EXPECT_GE(took, 140ms);
    EXPECT_LT(took, 1500ms);

    ASSERT_TRUE(port->set_timeout(40ms));
    EXPECT_EQ(port->timeout(), 40ms);
    start = Clock::now();
    EXPECT_FALSE(port->read(buffer));
    EXPECT_LT(Clock::now() - start, 1000ms);
}

TEST_F(SimulatedPort, WritesReachTheDeviceAndClearDropsWhatCameBefore) {
    require({{"COM4", "quiet"}});
    auto port = SerialPort::open("COM4", BAUD, 300ms);
    ASSERT_TRUE(port) << port.error().message;
    ASSERT_TRUE(port->write_all(bytes(IDENTITY_COMMAND)));
    ASSERT_TRUE(port->flush());
    EXPECT_EQ(received("COM4", IDENTITY_COMMAND.size()), IDENTITY_COMMAND);
    wait_sent("COM4", identity_reply_size());  // the reply is in the input buffer now
    ASSERT_TRUE(port->clear());
    std::uint8_t buffer[64];
    auto dropped = port->read(buffer);
    ASSERT_FALSE(dropped);
    EXPECT_TRUE(dropped.error().timed_out);

    ASSERT_TRUE(port->write_all(bytes(IDENTITY_COMMAND)));
    EXPECT_TRUE(read_some(*port, 9).starts_with("QZ-4410\r\n{"));
}

}  // namespace
}  // namespace tvk310_exporter::platform
