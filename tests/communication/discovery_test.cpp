// The search for testers over simulated ports.
#include <thread>

#include "link_fixture.hpp"
#include "tester_sim/test_support.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

sim::Packages with_identity(std::vector<std::string> identity) {
    sim::Packages p = sim::default_packages();
    p.identity = std::move(identity);
    return p;
}

// A command as the simulator records it: without its CR LF.
std::string line_of(std::string_view command) {
    return std::string(command.substr(0, command.size() - 2));
}

TEST_F(Discovery, FindsEveryTesterInPortOrderAndSkipsSilentPorts) {
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester com10(home.ports_dir(), "COM10",
                               with_identity({sim::identity_package({{"C", "3"}})}));
    sim::SimulatedTester com9(
        home.ports_dir(), "COM9",
        with_identity({sim::identity_package({{"A", "1"}}), sim::identity_package({{"B", "2"}})}));
    sim::SimulatedTester com5(home.ports_dir(), "COM5",
                              with_identity({sim::identity_package({{"", "S2"}, {" ", "S3"}})}));
    sim::SimulatedTester com4(home.ports_dir(), "COM4", sim::default_packages(), silent);
    sim::SimulatedTester com3(home.ports_dir(), "COM3",
                              with_identity({sim::identity_package({{"M", "S"}})}));

    auto found = uart::scan_ports().testers;
    EXPECT_EQ(found, (Entries{{"M - S", "COM3"},
                              {"TVK - S2", "COM5"},
                              {"  - S3", "COM5"},
                              {"A - 1", "COM9"},
                              {"B - 2", "COM9"},
                              {"C - 3", "COM10"}}));
    EXPECT_EQ(com4.received(), "");  // never asked
    for (auto* t : {&com3, &com5, &com9, &com10})
        EXPECT_EQ(t->received(), uart::TESTER_INFO_COMMAND) << t->port_name();
    EXPECT_FALSE(uart::is_connected());  // the last kept port answered and was closed

    const auto lines = debug();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "Added 6 ports to the dropdown: [(\"M - S\", \"COM3\"), (\"TVK - S2\", \"COM5\"), "
              "(\"  - S3\", \"COM5\"), (\"A - 1\", \"COM9\"), (\"B - 2\", \"COM9\"), "
              "(\"C - 3\", \"COM10\")]");
    for (const char* expected :
         {"Testing port COM4", "Opened port COM4", "Read from port COM4",
          "Port COM4 did not send any data", "Received response from port COM9",
          "The response contained 2 packages!", "Received tester info from port COM9",
          "Adding port COM9 to the dropdown"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    const auto traces = trace();
    ASSERT_FALSE(traces.empty());
    // With trace on, the system's own port list comes first.
    EXPECT_TRUE(traces[0].starts_with("Ok([SerialPortInfo { port_name: \"COM3\""));
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Trying to open port COM256"), traces.end());
    EXPECT_EQ(std::find(traces.begin(), traces.end(), "Trying to open port COM257"), traces.end());
}

TEST_F(Discovery, UnreadableAndEmptyPackagesAreLoggedAndSkipped) {
    const std::string broken =
        R"({"Package":{"checkSum":1,"package":[{"TesterInfo":{"modelName":"X"}}]}})";
    sim::SimulatedTester tester(
        home.ports_dir(), "COM2",
        with_identity({broken, sim::identity_package({{"M", "S"}}), sim::identity_package({})}));
    auto found = uart::probe_testers({"COM1", "COM2"});
    EXPECT_EQ(found, (uart::ScanResult{{{"M - S", "COM2"}}}));
    const auto errs = errors();
    ASSERT_EQ(errs.size(), 2u);
    // The cleaned package text in its debug form.
    EXPECT_EQ(errs[0],
              text::debug_quoted(communication::split_packages(sim::reply_bytes({broken}))[0]));
    EXPECT_EQ(errs[1], "There was no tester info returned");
    const auto lines = debug();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unable to open COM1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The response contained 3 packages!"),
              lines.end());
}

// A name whose device has gone is skipped as a silent port is: logged, no box, the scan goes on.
// A port the user chose still raises the box when its device has gone.
TEST_F(Discovery, APortWhoseDeviceHasGoneIsSkippedWithoutTheBox) {
    sim::SimulatedTester gone(home.ports_dir(), "COM2", sim::default_packages());
    gone.vanish();
    sim::SimulatedTester tester(home.ports_dir(), "COM5", sim::default_packages());
    for (int scan = 0; scan < 2; ++scan) {
        log->clear();
        EXPECT_EQ(uart::scan_ports(), (uart::ScanResult{{{"TVK-310 - 31000042", "COM5"}}}));
        EXPECT_TRUE(recorder.boxes().empty());
        const auto lines = debug();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Port COM2 is gone, skipped: ");
        }));
        EXPECT_TRUE(errors().empty());
    }
    EXPECT_FALSE(uart::open_port("COM2", 15000));
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].text, "The device is gone");
}

TEST_F(Discovery, ASilentLastPortStaysHeld) {
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester tester(home.ports_dir(), "COM1", sim::default_packages());
    sim::SimulatedTester mute(home.ports_dir(), "COM2", sim::default_packages(), silent);
    auto found = uart::probe_testers({"COM1", "COM2"});
    EXPECT_EQ(found, (uart::ScanResult{{{"TVK-310 - 31000042", "COM1"}}}));
    EXPECT_TRUE(uart::is_connected());
}

TEST_F(Discovery, ASlowTalkerWithoutEndIsGivenUpAfterFiveSeconds) {
    sim::Behaviour slow;
    slow.chunk_size = 8;
    slow.pause = 300ms;  // below the 1 s silence limit; the whole reply would take 15 s
    sim::SimulatedTester tester(home.ports_dir(), "COM2", sim::default_packages(), slow);
    auto start = Clock::now();
    auto found = uart::probe_testers({"COM2"});
    auto took = since(start);
    EXPECT_EQ(found, uart::ScanResult{});
    EXPECT_GE(took, 5000ms);
    EXPECT_LT(took, 7500ms);
}

// The program ended during a download: the tester goes on sending that reply. A search while it
// does asks it nothing and reports its port busy, again and again, never the tester; once the
// reply is over, a search finds the tester once.
TEST_F(Discovery, ATesterStillSendingAnEarlierReplyIsReportedBusyAndFoundOnceItIsDone) {
    sim::Behaviour cut;
    cut.keep_sending = true;
    cut.chunk_size = 128;
    cut.pause = 10ms;  // the test results' 54 KB over about 4 s
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, cut);
    const std::size_t greeting = communication::BANNER_LINE.size();
    const std::size_t all = greeting + sim::reply_bytes(packages.test_results).size();
    ASSERT_TRUE(sim::ask_and_quit(tester, uart::EXPORT_TEST_RESULT_COMMAND, greeting + 1024));

    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE(search);
        log->clear();
        const auto found = uart::scan_ports();
        EXPECT_EQ(found.testers, Entries{});
        EXPECT_EQ(found.busy, std::vector<std::string>{"COM3"});
        ASSERT_LT(tester.sent(), all) << "the reply was over before the search ended";
        EXPECT_TRUE(has(debug(), "Port COM3 is still sending an earlier reply, reported busy"));
        EXPECT_EQ(debug().back(), "Added 0 ports to the dropdown: []");
        EXPECT_FALSE(uart::is_connected());
    }

    // The rest of the reply, read and dropped.
    ASSERT_TRUE(uart::open_port("COM3", 100));
    const auto end = Clock::now() + 20s;
    while (tester.sent() < all && Clock::now() < end) (void)uart::read_pending();
    ASSERT_EQ(tester.sent(), all);
    uart::close_port();

    const auto found = uart::scan_ports();
    EXPECT_EQ(found.testers, (Entries{{"TVK-310 - 31000042", "COM3"}}));
    EXPECT_EQ(found.busy, std::vector<std::string>{});
    // Asked for its identity once, by the last search.
    EXPECT_EQ(tester.commands(),
              (std::vector<std::string>{line_of(uart::EXPORT_TEST_RESULT_COMMAND),
                                        line_of(uart::TESTER_INFO_COMMAND)}));
}

// What a port sent before it was asked is never its answer: here more than read_pending's one
// chunk of an old reply's tail, with an identity answer in it (a late answer to an earlier
// search), and then quiet.
TEST_F(Discovery, WhatCameBeforeTheQuestionIsNotTakenAsTheAnswer) {
    sim::Behaviour stale;
    stale.greeting = std::string(communication::BANNER_LINE) +
                     std::string(2 * uart::PENDING_BUFFER_SIZE, '.') +
                     sim::reply_bytes({sim::identity_package({{"OLD", "1"}})});
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, stale);
    const auto found = uart::probe_testers({"COM3"});
    EXPECT_EQ(found.testers, (Entries{{"TVK-310 - 31000042", "COM3"}}));
    EXPECT_EQ(found.busy, std::vector<std::string>{});
    EXPECT_TRUE(errors().empty());  // nothing of the old tail was read as a package
}

// A port that goes on sending when the search comes to ask is not asked, within the probe's time
// limit: busy when its stream reads as a tester's reply, skipped as a flood when it does not.
TEST_F(Discovery, APortStillSendingWhenItWouldBeAskedIsNotAsked) {
    struct Case {
        const char* what;
        std::string flood_text;
        std::vector<std::string> busy;
        std::string line;  // the debug line's beginning
    };
    const Case cases[] = {
        {"packages",
         "{\r\n    \"Package\": {\r\n        \"checkSum\": 0,\r\n",
         {"COM2"},
         "Port COM2 is still sending an earlier reply, reported busy"},
        {"the lines of a GPS", "", {}, "Port COM2 keeps sending without an end byte, skipped: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Behaviour talker;
        talker.keep_sending = true;
        talker.flood = true;
        talker.flood_text = c.flood_text;
        talker.pause = 5ms;
        sim::SimulatedTester tester(home.ports_dir(), "COM2", packages, talker);
        ASSERT_TRUE(sim::ask_and_quit(tester, uart::EXPORT_TEST_RESULT_COMMAND, 500));
        log->clear();
        auto [found, took] = timed([] { return uart::probe_testers({"COM2"}); });
        EXPECT_EQ(found.testers, Entries{});
        EXPECT_EQ(found.busy, c.busy);
        EXPECT_LT(took, uart::PROBE_TIME_LIMIT + 1000ms);
        EXPECT_EQ(tester.commands(),
                  std::vector<std::string>{line_of(uart::EXPORT_TEST_RESULT_COMMAND)});
        const auto lines = debug();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(c.line); }));
        EXPECT_FALSE(uart::is_connected());
    }
}

// A results reply may be a package of megabytes, its marker only at its start: half a minute of
// the line. Heard from anywhere inside it, the tester is busy all the same, within the probe's
// time limit, and asked nothing.
TEST_F(Discovery, ATesterStillSendingALargePackageIsReportedBusyWhereverTheSearchComesIn) {
    sim::Packages large = packages;
    large.test_results = {sim::large_packages().test_results[0]};
    const std::string reply = sim::reply_bytes(large.test_results);
    const std::size_t greeting = communication::BANNER_LINE.size();
    for (std::size_t offset : {std::size_t{20'000}, std::size_t{90'000}, std::size_t{250'000}}) {
        SCOPED_TRACE(offset);
        // No marker in what the search can hear before it decides.
        ASSERT_EQ(reply.find("\"Package\"", offset), std::string::npos);
        sim::Behaviour cut;
        cut.keep_sending = true;
        cut.chunk_size = 1024;
        cut.pause = 10ms;
        sim::SimulatedTester tester(home.ports_dir(), "COM2", large, cut);
        ASSERT_TRUE(sim::ask_and_quit(tester, uart::EXPORT_TEST_RESULT_COMMAND, greeting + offset));
        log->clear();
        auto [found, took] = timed([] { return uart::probe_testers({"COM2"}); });
        EXPECT_EQ(found, (uart::ScanResult{{}, {"COM2"}}));
        EXPECT_LT(took, uart::PROBE_TIME_LIMIT + 1000ms);
        EXPECT_LT(tester.sent(), greeting + reply.size()) << "the reply was over";
        EXPECT_EQ(tester.commands(),
                  std::vector<std::string>{line_of(uart::EXPORT_TEST_RESULT_COMMAND)});
        EXPECT_TRUE(has(debug(), "Port COM2 is still sending an earlier reply, reported busy"));
    }
}

}  // namespace
}  // namespace tvk310_exporter::test
