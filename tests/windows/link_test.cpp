// The tester link under Wine: the port slot, the exchange, the exports and the search, against
// the simulated testers that scripts/check-windows starts for each case.
#include <algorithm>

#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Entries = std::vector<uart::TesterEntry>;

const std::string GONE = "No such file or directory";

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class WinConnection : public WinLinkTest {};

TEST_F(WinConnection, OpenCloseAndReopenChangeTheSlot) {
    require({{"COM3", "plain"}});
    EXPECT_FALSE(uart::is_connected());
    ASSERT_TRUE(uart::open_port("COM3", 100));
    EXPECT_TRUE(uart::is_connected());
    EXPECT_EQ(held_timeout(), 100ms);
    ASSERT_TRUE(uart::open_port("COM3", 2500));  // closed first, held with the new time-out
    EXPECT_EQ(held_timeout(), 2500ms);
    auto failed = uart::open_port("COM9", 100);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(uart::is_connected());  // the held port was closed before the attempt
    EXPECT_TRUE(recorder.boxes().empty());
}

// Windows tells a vanished adapter from a name without a port no better than Wine does here:
// both fail to open with ERROR_FILE_NOT_FOUND, so neither raises the box.
TEST_F(WinConnection, AVanishedDeviceFailsToOpenLikeANameWithoutAPort) {
    require({{"COM3", "vanish-early"}});
    ASSERT_TRUE(uart::open_port("COM3", 200));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "QZ-44");
    auto gone = uart::open_port("COM3", 100);
    auto never = uart::open_port("COM4", 100);
    ASSERT_FALSE(gone);
    ASSERT_FALSE(never);
    EXPECT_EQ(gone.error().message, never.error().message);
    EXPECT_EQ(gone.error().message.find(GONE), std::string::npos);
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(WinConnection, OpeningDiscardsWhatArrivedBefore) {
    require({{"COM3", "plain"}});
    ASSERT_TRUE(uart::open_port("COM3", 100));
    uart::close_port();  // the device greets on this clearing too, into the closed port
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(uart::open_port("COM3", 100));
    std::this_thread::sleep_for(150ms);
    const std::vector<std::uint8_t> greeting(std::begin("QZ-4410\r\n"),
                                             std::end("QZ-4410\r\n") - 1);
    EXPECT_EQ(uart::read_pending(), greeting);  // one greeting, not two
}

class WinExchange : public WinLinkTest {};

TEST_F(WinExchange, WholeReplyEndsWithTheEndByte) {
    require({{"COM3", "quiet"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(*reply, identity_reply);
    EXPECT_EQ(received("COM3", uart::TESTER_INFO_COMMAND.size()), uart::TESTER_INFO_COMMAND);
    EXPECT_EQ(held_timeout(), 300ms);  // restored
    const auto lines = trace();
    const std::vector<std::string> head = {"Writing to serial...", "Connected",
                                           "Port exists",          "Data written",
                                           "Data flushed",         "Reading from the port..."};
    ASSERT_GE(lines.size(), head.size() + 3);
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 6), head);
    EXPECT_EQ(lines[lines.size() - 2], "EOT reached!");
    EXPECT_EQ(lines.back(), "Reading from the port finished!");
}

TEST_F(WinExchange, BytesAfterTheEndByteInTheSameChunkArePartOfTheReply) {
    require({{"COM3", "after-end"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply + "def");
}

TEST_F(WinExchange, PausesBelowTheSilenceLimitAreWaitedOut) {
    require({{"COM3", "chunks"}});
    ASSERT_TRUE(uart::open_port("COM3", 350));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply);
}

TEST_F(WinExchange, APauseAboveTheSilenceLimitEndsTheReply) {
    require({{"COM3", "long-pause"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    auto took = since(start);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply.substr(0, 64));
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 880ms);
}

TEST_F(WinExchange, NoAnswerGivesAnEmptyTextAfterTheSilenceLimit) {
    require({{"COM3", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::EXPORT_TEST_RESULT_COMMAND);
    auto took = since(start);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_TRUE(has(trace(), "Failed reading \"Operation timed out\", returning!"));
    // After read_pending the limit is 1 s.
    start = Clock::now();
    EXPECT_TRUE(uart::read_pending().empty());
    EXPECT_GE(since(start), 1000ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

TEST_F(WinExchange, DeviceThatVanishesMidReplyGivesWhatCameSoFar) {
    require({{"COM3", "vanish-mid"}});
    ASSERT_TRUE(uart::open_port("COM3", 400));
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    auto took = since(start);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply.substr(0, 100));
    EXPECT_GE(took, 400ms);
    EXPECT_LT(took, 2000ms);
}

TEST_F(WinExchange, InvalidUtf8BecomesReplacementCharacters) {
    require({{"COM3", "invalid-utf8"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    std::string expected = identity_reply;
    expected.insert(expected.find("\": \"") + 4, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(*reply, expected);
}

TEST_F(WinExchange, ReadPendingTakesOneChunkOfWhatTheDeviceSaysByItself) {
    require({{"COM3", "plain"}, {"COM4", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 100));
    auto got = uart::read_pending();
    EXPECT_EQ(std::string(got.begin(), got.end()), "QZ-4410\r\n");
    EXPECT_EQ(held_timeout(), 1000ms);
    ASSERT_TRUE(uart::open_port("COM4", 100));
    auto start = Clock::now();
    EXPECT_TRUE(uart::read_pending().empty());
    auto took = since(start);
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

TEST_F(WinExchange, WithoutAPortNothingIsWritten) {
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, "No serial currently open!");
    EXPECT_TRUE(uart::read_pending().empty());
}

class WinExports : public WinLinkTest {
  protected:
    void expect_debugging_box_once() {
        auto boxes = recorder.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
        EXPECT_EQ(boxes[0].title, "Tester not found");
        EXPECT_EQ(boxes[0].text, "Check the cable");
    }
};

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

TEST_F(WinExports, NoAnswerShowsTheBoxOnceAndGivesNothing) {
    require({{"COM3", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto tests = uart::export_test_results();
    ASSERT_TRUE(tests);
    EXPECT_TRUE(tests->empty());
    expect_debugging_box_once();
    EXPECT_TRUE(has(trace(), "Didn't get a response."));
}

TEST_F(WinExports, WithoutAPortLogOneErrorAndShowTheBox) {
    auto clients = uart::export_client_machines();
    ASSERT_TRUE(clients);
    EXPECT_TRUE(clients->empty());
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "Failed to read from the serial. No serial currently open!"});
    expect_debugging_box_once();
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

class WinDiscovery : public WinLinkTest {};

TEST_F(WinDiscovery, FindsEveryTesterInPortOrderAndSkipsSilentPorts) {
    require({{"COM3", "model-m"}, {"COM4", "silent"}, {"COM5", "two-records"}, {"COM10", "plain"}});
    auto found = uart::scan_ports();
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

TEST_F(WinDiscovery, NothingFoundGivesAnEmptyList) {
    auto found = uart::scan_ports();
    EXPECT_TRUE(found.empty());
    ASSERT_FALSE(debug().empty());
    EXPECT_EQ(debug().back(), "Added 0 ports to the dropdown: []");
    EXPECT_TRUE(recorder.boxes().empty());  // 256 names with nothing behind them
}

TEST_F(WinDiscovery, ASilentLastPortStaysHeld) {
    require({{"COM1", "plain"}, {"COM2", "silent"}});
    auto found = uart::probe_testers({"COM1", "COM2"});
    EXPECT_EQ(found, (Entries{{"TVK-310 - 31000042", "COM1"}}));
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

TEST_F(WinDiscovery, ADeviceThatNeverStopsTalkingDoesNotHoldTheScan) {
    require({{"COM2", "flood"}, {"COM3", "plain"}});
    auto start = Clock::now();
    auto found = uart::scan_ports();
    auto took = since(start);
    EXPECT_EQ(found, (Entries{{"TVK-310 - 31000042", "COM3"}}));
    EXPECT_LT(took, 4000ms);
}

}  // namespace
}  // namespace tvk310_exporter::test
