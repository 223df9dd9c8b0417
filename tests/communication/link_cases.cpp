// The cases of the tester link that run on both systems: built into communication_tests here and
// into windows_link_tests for Wine (tests/windows), each against the simulated testers it names
// (support/sim_test.hpp).
#include <thread>

#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;

// This is the system's missing-file text. A port that never had a device behind it must fail
// without it.
const std::string GONE = "No such file or directory";

// `require` names each port and the behaviour of the simulated tester placed behind it.
TEST_F(Connection, OpenCloseAndReopenChangeTheSlot) {
    require({{"COM3", "plain"}});
    EXPECT_FALSE(uart::is_connected());
    uart::close_port();  // nothing held: nothing happens
    EXPECT_FALSE(uart::is_connected());

    ASSERT_TRUE(uart::open_port("COM3", 100));
    EXPECT_TRUE(uart::is_connected());
    // held_timeout reads the time-out from the held port while holding the connection mutex, so it
    // shows the value that open_port stored.
    EXPECT_EQ(held_timeout(), 100ms);
#ifndef _WIN32  // a simulator in this process counts the clearings
    // The simulator counts the clearing on its own side, possibly after open_port has returned.
    // The loop therefore polls up to 400 times at 5 ms each, about 2 s, before checking the count.
    for (int i = 0; i < 400 && tester("COM3").clears() != 1; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(tester("COM3").clears(), 1u);
#endif

    // The same name again: closed first, then held with the new time-out.
    ASSERT_TRUE(uart::open_port("COM3", 2500));
    EXPECT_EQ(held_timeout(), 2500ms);

    // A failed open leaves the slot empty: the held port was closed before the attempt.
    auto failed = uart::open_port("COM9", 100);
    ASSERT_FALSE(failed);
    // COM9 never had a tester, so the error must not carry the missing-file text, and no box is
    // shown.
    EXPECT_EQ(failed.error().message.find(GONE), std::string::npos);
    EXPECT_FALSE(uart::is_connected());
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_TRUE(trace().empty());  // none of the three logs
}

TEST_F(Connection, OpeningDiscardsWhatArrivedBefore) {
    require({{"COM3", "plain"}});
    // std::end of a string literal points past its terminating zero, so the "- 1" leaves just the
    // nine bytes of the greeting.
    const std::vector<std::uint8_t> greeting(std::begin("QZ-4410\r\n"),
                                             std::end("QZ-4410\r\n") - 1);
    ASSERT_TRUE(uart::open_port("COM3", 100));
    // Its greeting shows the device saw this clearing: the next one is a clearing of its own.
    wait_sent("COM3", greeting.size());
    uart::close_port();  // the device greets on this clearing too, into the closed port
    wait_sent("COM3", 2 * greeting.size());
    ASSERT_TRUE(uart::open_port("COM3", 100));
    wait_sent("COM3", 3 * greeting.size());
    // The greeting sent into the closed port was discarded when the port reopened, so only the
    // greeting from the last clearing is left to read.
    EXPECT_EQ(uart::read_pending(), greeting);  // one greeting, not two
}

TEST_F(Exchange, WholeReplyInOneChunkEndsWithTheEndByte) {
    require({{"COM3", "quiet"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(*reply, identity_reply);
    EXPECT_EQ(reply->back(), '\x04');
    EXPECT_EQ(received("COM3", uart::TESTER_INFO_COMMAND.size()), uart::TESTER_INFO_COMMAND);
    // The exchange changes the port's time-out while it reads and puts back the 300 ms from
    // open_port afterwards.
    EXPECT_EQ(held_timeout(), 300ms);  // restored

    const std::vector<std::string> lines = trace();
    const std::vector<std::string> head = {"Writing to serial...", "Connected",
                                           "Port exists",          "Data written",
                                           "Data flushed",         "Reading from the port..."};
    // The six fixed lines must be followed by at least three more: a "num: " line, the end-byte
    // line and the closing line.
    ASSERT_GE(lines.size(), head.size() + 3);
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 6), head);
    EXPECT_TRUE(lines[6].starts_with("num: "));
    EXPECT_EQ(lines[lines.size() - 2], "EOT reached!");
    EXPECT_EQ(lines.back(), "Reading from the port finished!");
}

// Reading stops at the chunk that holds the end byte, not at the byte itself, so the "def" that
// came after it in the same chunk stays in the reply.
TEST_F(Exchange, BytesAfterTheEndByteInTheSameChunkArePartOfTheReply) {
    require({{"COM3", "after-end"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply + "def");
}

TEST_F(Exchange, PausesBelowTheSilenceLimitAreWaitedOut) {
    require({{"COM3", "chunks"}});
    ASSERT_TRUE(uart::open_port("COM3", 350));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply);
}

// The tester sends 64 bytes and then pauses for longer than the 300 ms limit. The reply is just
// those 64 bytes, returned after the limit has passed but well before a second one would.
TEST_F(Exchange, APauseAboveTheSilenceLimitEndsTheReply) {
    require({{"COM3", "long-pause"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto [reply, took] = timed_exchange(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply.substr(0, 64));
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 880ms);
    EXPECT_EQ(held_timeout(), 300ms);
}

// Silence is not an error: the reply is an empty string, and the trace records the timed-out read.
TEST_F(Exchange, NoAnswerGivesAnEmptyTextAfterTheSilenceLimit) {
    require({{"COM3", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto [reply, took] = timed_exchange(uart::EXPORT_TEST_RESULT_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_EQ(received("COM3", uart::EXPORT_TEST_RESULT_COMMAND.size()),
              uart::EXPORT_TEST_RESULT_COMMAND);
    EXPECT_TRUE(has(trace(), "Failed reading \"Operation timed out\", returning!"));

    // After read_pending the limit is 1 s, and it stays so.
    auto [pending, waited] = timed(uart::read_pending);
    EXPECT_TRUE(pending.empty());
    EXPECT_GE(waited, 1000ms);
    EXPECT_EQ(held_timeout(), 1000ms);
    auto [next, next_took] = timed_exchange(uart::TESTER_INFO_COMMAND);
    // value_or("?") turns an error into "?", so a failed exchange fails this check instead of
    // stopping the test.
    EXPECT_EQ(next.value_or("?"), "");
    EXPECT_GE(next_took, 1000ms);
    EXPECT_LT(next_took, 2500ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

// With no port held, the trace stops right after "Connected" and the tester receives nothing.
TEST_F(Exchange, WithoutAPortNothingIsWritten) {
    require({{"COM3", "plain"}});
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, "No serial currently open!");
    EXPECT_EQ(trace(), (std::vector<std::string>{"Writing to serial...", "Connected"}));
    EXPECT_TRUE(uart::read_pending().empty());
    EXPECT_EQ(received("COM3", 0), "");
}

// The two replacement characters, encoded in UTF-8, are expected straight after the first `": "`
// of the identity reply.
TEST_F(Exchange, InvalidUtf8BecomesReplacementCharacters) {
    require({{"COM3", "invalid-utf8"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    std::string expected = identity_reply;
    expected.insert(expected.find("\": \"") + 4, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(*reply, expected);
}

// The plain tester greets by itself once the port is cleared. read_pending returns one chunk, and
// the trace logs its byte count and each byte as a decimal.
TEST_F(Exchange, ReadPendingTakesOneChunkOfWhatTheDeviceSaysByItself) {
    require({{"COM3", "plain"}, {"COM4", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 100));
    log->clear();
    auto got = uart::read_pending();
    EXPECT_EQ(std::string(got.begin(), got.end()), "QZ-4410\r\n");
    EXPECT_EQ(held_timeout(), 1000ms);
    EXPECT_EQ(trace(), (std::vector<std::string>{"Reading from serial...", "Connected", "num: 9",
                                                 "data: [81, 90, 45, 52, 52, 49, 48, 13, 10]"}));

    // On a silent port, read_pending waits the whole 1 s and then returns nothing.
    ASSERT_TRUE(uart::open_port("COM4", 100));
    auto [nothing, took] = timed(uart::read_pending);
    EXPECT_TRUE(nothing.empty());
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

// On silence the export gives an empty list, not an error. The box reason "Nothing in 0.3 s" and
// the logged "300 ms" both reflect the time-out given to open_port.
TEST_F(Exports, NoAnswerShowsTheBoxOnceAndGivesNothing) {
    require({{"COM3", "silent"}});
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto tests = uart::export_test_results();
    ASSERT_TRUE(tests);
    EXPECT_TRUE(tests->empty());
    expect_debugging_box_once("Nothing in 0.3 s");
    const auto lines = trace();
    EXPECT_TRUE(has(lines, "Didn't get a response."));
    EXPECT_FALSE(has(lines, "Got a response."));
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "Failed to read from the serial. Nothing came within 300 ms"});
}

// Even with no port held, the export returns an empty list rather than an error; the failure shows
// only in the log and the box.
TEST_F(Exports, WithoutAPortLogOneErrorAndShowTheBox) {
    auto clients = uart::export_client_machines();
    ASSERT_TRUE(clients);
    EXPECT_TRUE(clients->empty());
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "Failed to read from the serial. No serial currently open!"});
    expect_debugging_box_once("Not sent");
}

// A scan that finds nothing shows no box, even though the names it tries have no device behind
// them.
TEST_F(Discovery, NothingFoundGivesAnEmptyList) {
    auto found = uart::scan_ports();
    EXPECT_EQ(found, uart::ScanResult{});
    ASSERT_FALSE(debug().empty());
    EXPECT_EQ(debug().back(), "Added 0 ports to the dropdown: []");
    EXPECT_TRUE(recorder.boxes().empty());  // 256 names with nothing behind them
}

// The tester on COM2 keeps sending without an end byte. The scan still sends it the identity
// command, skips it and logs that it did, and finds COM3 in under 4 s.
TEST_F(Discovery, ADeviceThatNeverStopsTalkingDoesNotHoldTheScan) {
    require({{"COM2", "flood"}, {"COM3", "plain"}});
    auto [found, took] = timed(uart::scan_ports);
    EXPECT_EQ(found, (uart::ScanResult{{{"TVK-310 - 31000042", "COM3"}}}));
    EXPECT_LT(took, 4000ms);
    EXPECT_EQ(received("COM2", uart::TESTER_INFO_COMMAND.size()), uart::TESTER_INFO_COMMAND);
    const auto lines = debug();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("Port COM2 keeps sending without an end byte, skipped");
    }));
}

}  // namespace
}  // namespace tvk310_exporter::test
