// The port slot and the command exchange, against simulated testers on pseudo-terminals: the
// cases that only a simulator in this process can arrange (the others are in link_cases.cpp).
#include <thread>

#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;

const std::string GONE = "No such file or directory";

sim::Behaviour quiet_on_open() {
    sim::Behaviour b;
    b.greet = false;
    return b;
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

// At the hang-up itself, not after the silence limit.
TEST_F(Exchange, DeviceThatVanishesMidReplyFailsTheExchangeAtOnce) {
    sim::Behaviour b = quiet_on_open();
    b.vanish_after = 100;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 15000));
    log->clear();
    auto [reply, took] = timed_exchange(uart::TESTER_INFO_COMMAND);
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

}  // namespace
}  // namespace tvk310_exporter::test
