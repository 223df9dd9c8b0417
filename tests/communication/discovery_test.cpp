// The search for testers over simulated ports.
#include <thread>

#include "link_fixture.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;
using Entries = std::vector<uart::TesterEntry>;
using Clock = std::chrono::steady_clock;

sim::Packages with_identity(std::vector<std::string> identity) {
    sim::Packages p = sim::default_packages();
    p.identity = std::move(identity);
    return p;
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

    auto found = uart::scan_ports();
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
    EXPECT_EQ(found, (Entries{{"M - S", "COM2"}}));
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
        EXPECT_EQ(uart::scan_ports(), (Entries{{"TVK-310 - 31000042", "COM5"}}));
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
    EXPECT_EQ(found, (Entries{{"TVK-310 - 31000042", "COM1"}}));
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
    EXPECT_TRUE(found.empty());
    EXPECT_GE(took, 5000ms);
    EXPECT_LT(took, 7500ms);
}

}  // namespace
}  // namespace tvk310_exporter::test
