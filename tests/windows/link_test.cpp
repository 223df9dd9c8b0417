// The tester link under Wine, the cases whose outcome is Windows's own (a vanished device, Wine's
// port list); the cases of both systems are in tests/communication/link_cases.cpp.
#include "communication/link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string GONE = "No such file or directory";

class WinConnection : public LinkTest {};

// Windows tells a vanished adapter from a name without a port no better than Wine does here:
// both fail to open with ERROR_FILE_NOT_FOUND, so neither raises the box.
TEST_F(WinConnection, AVanishedDeviceFailsToOpenLikeANameWithoutAPort) {
    require({{"COM3", "vanish-early"}});
    ASSERT_TRUE(uart::open_port("COM3", 200));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message,
              "The device hung up after 5 bytes, before the end of its reply");
    auto gone = uart::open_port("COM3", 100);
    auto never = uart::open_port("COM4", 100);
    ASSERT_FALSE(gone);
    ASSERT_FALSE(never);
    EXPECT_EQ(gone.error().message, never.error().message);
    EXPECT_EQ(gone.error().message.find(GONE), std::string::npos);
    EXPECT_TRUE(recorder.boxes().empty());
}

class WinExchange : public LinkTest {};

// Wine keeps the reads of a hung-up port quiet, but its status fails (ClearCommError): the cut
// reply ends the exchange at once, as on Linux, not after the silence limit.
TEST_F(WinExchange, DeviceThatVanishesMidReplyFailsTheExchangeAtOnce) {
    require({{"COM3", "vanish-mid"}});
    ASSERT_TRUE(uart::open_port("COM3", 15000));
    auto [reply, took] = timed_exchange(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message,
              "The device hung up after 100 bytes, before the end of its reply");
    EXPECT_LT(took, 1000ms);
}

class WinExports : public LinkTest {};

TEST_F(WinExports, BothExportsGiveTheCleanedPackagesInReplyOrder) {
    require({{"COM3", "plain"}});
    ASSERT_TRUE(uart::open_port("COM3", 1000));
    auto tests = uart::export_test_results();
    auto clients = uart::export_client_machines();
    ASSERT_TRUE(tests);
    ASSERT_TRUE(clients);
    EXPECT_EQ(*tests,
              communication::split_packages(sim::reply_bytes(packages.test_results).substr(9)));
    EXPECT_EQ(tests->size(), packages.test_results.size());
    EXPECT_EQ(clients->size(), packages.clients.size());
    for (const auto& p : *tests) EXPECT_TRUE(p.starts_with("{\"Package\":")) << p;
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_TRUE(uart::is_connected());
}

// The cut reply is a failed export, whether the port reports the hang-up or falls silent; the
// next open fails, without the box on Windows.
TEST_F(WinExports, DeviceVanishingMidReplyFailsTheExport) {
    require({{"COM3", "vanish-300"}});
    ASSERT_TRUE(uart::open_port("COM3", 400));
    auto tests = uart::export_test_results();
    ASSERT_TRUE(tests);
    EXPECT_TRUE(tests->empty());
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].find(" bytes, before the end of its reply") != std::string::npos)
        << lines[0];
    expect_debugging_box_once();
    EXPECT_FALSE(uart::open_port("COM3", 15000));
    EXPECT_EQ(recorder.boxes().size(), 1u);
}

class WinDiscovery : public LinkTest {};

TEST_F(WinDiscovery, FindsEveryTesterInPortOrderAndSkipsSilentPorts) {
    require({{"COM3", "model-m"}, {"COM4", "silent"}, {"COM5", "two-records"}, {"COM10", "plain"}});
    auto found = uart::scan_ports().testers;
    EXPECT_EQ(found, (Entries{{"M - S", "COM3"},
                              {"TVK - S2", "COM5"},
                              {"  - S3", "COM5"},
                              {"TVK-310 - 31000042", "COM10"}}));
    EXPECT_EQ(received("COM4", 0), "");  // never asked
    for (const char* port : {"COM3", "COM5", "COM10"})
        EXPECT_EQ(received(port, uart::TESTER_INFO_COMMAND.size()), uart::TESTER_INFO_COMMAND)
            << port;
    EXPECT_FALSE(uart::is_connected());
    const auto lines = debug();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "Added 4 ports to the dropdown: [(\"M - S\", \"COM3\"), (\"TVK - S2\", \"COM5\"), "
              "(\"  - S3\", \"COM5\"), (\"TVK-310 - 31000042\", \"COM10\")]");
    EXPECT_TRUE(has(lines, "Port COM4 did not send any data"));
    // With trace on, the registry's port list comes first (with Wine's own COM1 in it).
    const auto traces = trace();
    ASSERT_FALSE(traces.empty());
    EXPECT_TRUE(traces[0].starts_with("Ok([SerialPortInfo { port_name: ")) << traces[0];
    EXPECT_NE(
        traces[0].find("SerialPortInfo { port_name: \"COM5\", device: \"\\\\\\\\.\\\\COM5\" }, "
                       "SerialPortInfo { port_name: \"COM10\""),
        std::string::npos)
        << traces[0];
    EXPECT_TRUE(has(traces, "Trying to open port COM256"));
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(WinDiscovery, ASilentLastPortStaysHeld) {
    require({{"COM1", "plain"}, {"COM2", "silent"}});
    auto found = uart::probe_testers({"COM1", "COM2"});
    EXPECT_EQ(found, (uart::ScanResult{{{"TVK-310 - 31000042", "COM1"}}}));
    ASSERT_TRUE(uart::is_connected());
    // Bytes sent through the held port reach COM2's simulator: once they are in its record, the
    // record shows whatever came before them, and nothing did.
    const std::string mark = "held?\r\n";
    {
        auto guard = uart::CONNECTION().mutex.lock();
        ASSERT_TRUE(guard);
        ASSERT_TRUE(uart::CONNECTION().port->write_all(
            {reinterpret_cast<const std::uint8_t*>(mark.data()), mark.size()}));
    }
    EXPECT_EQ(received("COM2", mark.size()), mark);
}

}  // namespace
}  // namespace tvk310_exporter::test
