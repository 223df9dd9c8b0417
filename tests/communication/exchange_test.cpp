// The port slot and the command exchange, against simulated testers on pseudo-terminals.
#include <thread>

#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string GONE = "No such file or directory";

sim::Behaviour quiet_on_open() {
    sim::Behaviour b;
    b.greet = false;
    return b;
}

std::chrono::milliseconds held_timeout() {
    auto guard = uart::CONNECTION().mutex.lock();
    return uart::CONNECTION().port->timeout();
}

void wait_for(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(5ms);
}

class Connection : public LinkTest {};

TEST_F(Connection, OpenCloseAndReopenChangeTheSlot) {
    sim::SimulatedTester tester(home.ports_dir(), "COM3", {});
    EXPECT_FALSE(uart::is_connected());
    uart::close_port();  // nothing held: nothing happens
    EXPECT_FALSE(uart::is_connected());

    ASSERT_TRUE(uart::open_port("COM3", 100));
    EXPECT_TRUE(uart::is_connected());
    EXPECT_EQ(held_timeout(), 100ms);
    wait_for([&] { return tester.clears() == 1; });
    EXPECT_EQ(tester.clears(), 1u);

    // The same name again: closed first, then held with the new time-out.
    ASSERT_TRUE(uart::open_port("COM3", 2500));
    EXPECT_EQ(held_timeout(), 2500ms);

    // A failed open leaves the slot empty: the held port was closed before the attempt.
    auto failed = uart::open_port("COM9", 100);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message.find(GONE), std::string::npos);
    EXPECT_FALSE(uart::is_connected());
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_TRUE(trace().empty());  // none of the three logs
}

TEST_F(Connection, OnlyADeviceThatHasGoneRaisesTheBox) {
    sim::SimulatedTester tester(home.ports_dir(), "COM3", {});
    ASSERT_FALSE(uart::open_port("COM4", 100));  // never there
    EXPECT_TRUE(recorder.boxes().empty());

    ASSERT_TRUE(uart::open_port("COM3", 100));
    tester.vanish();
    auto gone = uart::open_port("COM3", 100);
    ASSERT_FALSE(gone);
    EXPECT_NE(gone.error().message.find(GONE), std::string::npos);
    auto boxes = recorder.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::BoxKind::Error);
    EXPECT_EQ(boxes[0].title, "Tester not found");
    EXPECT_EQ(boxes[0].text, "The device is gone");
    EXPECT_FALSE(uart::is_connected());
}

TEST_F(Connection, OpeningDiscardsWhatArrivedBefore) {
    sim::SimulatedTester tester(home.ports_dir(), "COM3", {});
    ASSERT_TRUE(uart::open_port("COM3", 100));
    uart::close_port();  // the device greets on this clearing too, into the closed port
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(uart::open_port("COM3", 100));
    std::this_thread::sleep_for(150ms);
    const std::vector<std::uint8_t> greeting(std::begin("QZ-4410\r\n"),
                                             std::end("QZ-4410\r\n") - 1);
    EXPECT_EQ(uart::read_pending(), greeting);  // one greeting, not two
}

class Exchange : public LinkTest {
  protected:
    const sim::Packages packages = sim::default_packages();
    const std::string identity_reply = sim::reply_bytes(packages.identity);
};

TEST_F(Exchange, WholeReplyInOneChunkEndsWithTheEndByte) {
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, quiet_on_open());
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(*reply, identity_reply);
    EXPECT_EQ(reply->back(), '\x04');
    EXPECT_EQ(tester.received(), uart::TESTER_INFO_COMMAND);
    EXPECT_EQ(held_timeout(), 300ms);  // restored

    const std::vector<std::string> lines = trace();
    const std::vector<std::string> head = {"Writing to serial...", "Connected",
                                           "Port exists",          "Data written",
                                           "Data flushed",         "Reading from the port..."};
    ASSERT_GE(lines.size(), head.size() + 3);
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 6), head);
    EXPECT_TRUE(lines[6].starts_with("num: "));
    EXPECT_EQ(lines[lines.size() - 2], "EOT reached!");
    EXPECT_EQ(lines.back(), "Reading from the port finished!");
}

TEST_F(Exchange, BytesAfterTheEndByteInTheSameChunkArePartOfTheReply) {
    sim::Behaviour b = quiet_on_open();
    b.after_end = "def";
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply + "def");
}

TEST_F(Exchange, EndByteInTheThirdChunkLeavesLaterChunksForTheNextExchange) {
    sim::Behaviour b = quiet_on_open();
    b.after_end = std::string(300, 'x');
    b.chunk_size = identity_reply.size() / 3 + 1;
    b.pause = 60ms;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    const std::string stream = identity_reply + b.after_end;
    ASSERT_TRUE(uart::open_port("COM3", 400));
    auto first = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, stream.substr(0, 3 * b.chunk_size));
    // A line the tester does not answer: what came after the end byte arrives now.
    auto second = uart::write_and_read("?\r\n");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, stream.substr(3 * b.chunk_size));
}

TEST_F(Exchange, PausesBelowTheSilenceLimitAreWaitedOut) {
    sim::Behaviour b = quiet_on_open();
    b.chunk_size = 64;
    b.pause = 120ms;
    b.reply_delay = 200ms;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 350));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply);
}

TEST_F(Exchange, APauseAboveTheSilenceLimitEndsTheReply) {
    sim::Behaviour b = quiet_on_open();
    b.chunk_size = 64;
    b.pause = 900ms;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    auto took = since(start);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, identity_reply.substr(0, 64));
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 880ms);
    EXPECT_EQ(held_timeout(), 300ms);
}

TEST_F(Exchange, NoAnswerGivesAnEmptyTextAfterTheSilenceLimit) {
    sim::Behaviour b;
    b.silent = true;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 300));
    log->clear();
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::EXPORT_TEST_RESULT_COMMAND);
    auto took = since(start);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, "");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_EQ(tester.received(), uart::EXPORT_TEST_RESULT_COMMAND);
    const auto lines = trace();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Failed reading \"Operation timed out\", returning!"),
        lines.end());

    // After read_pending the limit is 1 s, and it stays so.
    auto pending = uart::read_pending();
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(held_timeout(), 1000ms);
    start = Clock::now();
    EXPECT_EQ(uart::write_and_read(uart::TESTER_INFO_COMMAND).value_or("?"), "");
    took = since(start);
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

TEST_F(Exchange, WithoutAPortNothingIsWritten) {
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message, "No serial currently open!");
    EXPECT_EQ(trace(), (std::vector<std::string>{"Writing to serial...", "Connected"}));
    EXPECT_TRUE(uart::read_pending().empty());
    EXPECT_EQ(tester.received(), "");
}

// At the hang-up itself, not after the silence limit.
TEST_F(Exchange, DeviceThatVanishesMidReplyFailsTheExchangeAtOnce) {
    sim::Behaviour b = quiet_on_open();
    b.vanish_after = 100;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 15000));
    log->clear();
    auto start = Clock::now();
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    auto took = since(start);
    // The part read is no whole reply.
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message,
              "The device hung up after 100 bytes, before the end of its reply");
    EXPECT_TRUE(tester.vanished());
    EXPECT_LT(took, 1000ms);
    const auto lines = trace();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("Failed reading"); }));
}

TEST_F(Exchange, InvalidUtf8BecomesReplacementCharacters) {
    sim::Behaviour b = quiet_on_open();
    b.invalid_utf8 = true;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto reply = uart::write_and_read(uart::TESTER_INFO_COMMAND);
    ASSERT_TRUE(reply);
    std::string expected = identity_reply;
    expected.insert(expected.find("\": \"") + 4, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(*reply, expected);
}

TEST_F(Exchange, ReadPendingTakesOneChunkOfWhatTheDeviceSaysByItself) {
    sim::SimulatedTester talker(home.ports_dir(), "COM3", packages);
    ASSERT_TRUE(uart::open_port("COM3", 100));
    log->clear();
    auto got = uart::read_pending();
    EXPECT_EQ(std::string(got.begin(), got.end()), "QZ-4410\r\n");
    EXPECT_EQ(held_timeout(), 1000ms);
    EXPECT_EQ(trace(), (std::vector<std::string>{"Reading from serial...", "Connected", "num: 9",
                                                 "data: [81, 90, 45, 52, 52, 49, 48, 13, 10]"}));

    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester mute(home.ports_dir(), "COM4", packages, silent);
    ASSERT_TRUE(uart::open_port("COM4", 100));
    auto start = Clock::now();
    EXPECT_TRUE(uart::read_pending().empty());
    auto took = since(start);
    EXPECT_GE(took, 1000ms);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(held_timeout(), 1000ms);
}

}  // namespace
}  // namespace tvk310_exporter::test
