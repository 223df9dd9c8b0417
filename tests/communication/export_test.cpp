// The two exports against simulated testers arranged in this process (the cases that run on
// both systems are in link_cases.cpp).
#include <nlohmann/json.hpp>

#include "link_fixture.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;

// Both exports run back to back on one open port, so the tester's record of what it received must
// equal the two commands joined, with nothing before, between or after them.
TEST_F(Exports, SendExactlyTheirLinesAndGiveTheCleanedPackages) {
    // The fixture's `packages` is const, so a copy is made here and one client package is appended
    // to it.
    sim::Packages packages = sim::default_packages();
    // A client name with runs of blanks arrives as the tester sent it.
    packages.clients.push_back(
        R"({"Package":{"checkSum":5,"package":[{"ClientHolder":{"type":"C","clientHolder":[)"
        R"({"Client":{"code":"7","name":"Elektro    Nord  GmbH","device":[]}}]}}]}})");
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    ASSERT_TRUE(uart::open_port("COM3", 2000));

    auto tests = uart::export_test_results();
    auto clients = uart::export_client_machines();
    ASSERT_TRUE(tests);
    ASSERT_TRUE(clients);
    // The lengths of all three commands are pinned, so a change to any command text shows up here
    // as well as in what the tester received.
    EXPECT_EQ(uart::EXPORT_TEST_RESULT_COMMAND.size(), 78u);
    EXPECT_EQ(uart::EXPORT_CLIENT_MACHINE_COMMAND.size(), 81u);
    EXPECT_EQ(uart::TESTER_INFO_COMMAND.size(), 49u);
    EXPECT_EQ(tester.received(), std::string(uart::EXPORT_TEST_RESULT_COMMAND) +
                                     std::string(uart::EXPORT_CLIENT_MACHINE_COMMAND));

    // Every returned package must start with the marker and hold no line break, end byte or
    // banner. It must also parse to the same JSON as the package sent, so the tester's layout does
    // not matter but the values do.
    auto same_packages = [](const std::vector<std::string>& got,
                            const std::vector<std::string>& sent) {
        ASSERT_EQ(got.size(), sent.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].starts_with("{\"Package\":")) << got[i];
            EXPECT_EQ(got[i].find_first_of("\r\n\x04"), std::string::npos);
            EXPECT_EQ(got[i].find("QZ-4410"), std::string::npos);
            EXPECT_EQ(nlohmann::json::parse(got[i]), nlohmann::json::parse(sent[i]));
        }
    };
    same_packages(*tests, packages.test_results);
    same_packages(*clients, packages.clients);
    // The raw text is searched as well, so the blank runs in the name are shown to be kept in the
    // package string itself and not just in its parsed value.
    EXPECT_NE(clients->back().find("\"Elektro    Nord  GmbH\""), std::string::npos);
    EXPECT_TRUE(recorder.boxes().empty());

    // Only these six lines are picked out of the trace, in the order they were logged. Other trace
    // lines may come between them, but these six must appear in exactly this order.
    const std::vector<std::string> expected = {"Wrote to serial and got a response...",
                                               "Got a response.",
                                               "Parsing packages from the retrieved data...",
                                               "Wrote to serial...",
                                               "Got a response.",
                                               "Parsing packages from the retrieved data..."};
    std::vector<std::string> got;
    for (const auto& line : trace())
        if (std::find(expected.begin(), expected.end(), line) != expected.end())
            got.push_back(line);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(uart::is_connected());  // the port stays open
}

TEST_F(Exports, AReplyOfBannerAndEndByteGivesTheBareMarker) {
    sim::Packages packages = sim::default_packages();
    // With no test results, the split drops the banner line, and the end byte alone still gives
    // one bare marker.
    packages.test_results.clear();  // the reply is "QZ-4410\r\n" and the end byte
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    ASSERT_TRUE(uart::open_port("COM3", 300));
    auto tests = uart::export_test_results();
    ASSERT_TRUE(tests);
    EXPECT_EQ(*tests, std::vector<std::string>{"{\"Package\":"});
    EXPECT_TRUE(recorder.boxes().empty());
}

// The exchange ends at the hang-up, not after the silence limit; every later open of the stale
// name shows the box and logs the name.
TEST_F(Exports, DeviceVanishingMidReplyFailsTheExchangeAndEachNextOpenTellsTheUser) {
    sim::Packages packages = sim::default_packages();
    sim::Behaviour b;
    b.greet = false;
    // The tester hangs up after sending 300 bytes, inside the first package, while open_port was
    // given a 15 s limit.
    b.vanish_after = 300;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, b);
    ASSERT_TRUE(uart::open_port("COM3", 15000));
    // Finishing in under a second, against the 15 s limit, shows that the exchange ended at the
    // hang-up.
    const auto start = std::chrono::steady_clock::now();
    auto tests = uart::export_test_results();
    EXPECT_LT(since(start), 1s);
    ASSERT_TRUE(tests);
    EXPECT_TRUE(tests->empty());  // the cut first package is not given as the tester's list
    EXPECT_EQ(errors(), std::vector<std::string>{"Failed to read from the serial. The device hung "
                                                 "up after 300 bytes, before the end of its "
                                                 "reply"});
    expect_debugging_box_once("Hung up after 300 bytes");

    // The log is cleared so that the error count below covers only the two reopen attempts.
    log->clear();
    // Each open of the stale name fails, shows the "gone" box and logs one error naming the port.
    // Together with the export's box, that makes three boxes in all.
    for (int k = 0; k < 2; ++k) ASSERT_FALSE(uart::open_port("COM3", 15000));
    auto boxes = recorder.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].text, "The device is gone");
    EXPECT_EQ(boxes[2].text, "The device is gone");
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.starts_with("The device of port COM3 is gone: ")) << line;
}

}  // namespace
}  // namespace tvk310_exporter::test
