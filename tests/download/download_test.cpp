#include "download/download_fixture.hpp"

namespace tvk310_exporter {
namespace {

TEST_F(Download, KeepsTheCleanedPackagesAndReadsAllButTheBrokenOne) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    testing::internal::CaptureStderr();
    auto download = download::download_from_tester("COM3");
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(download.has_value()) << download.error();

    EXPECT_EQ(tester.commands(), (std::vector<std::string>{TEST_RESULT_LINE, CLIENT_MACHINE_LINE}));
    EXPECT_EQ(read_file(dir() / "intermediate.json"), fixture("intermediate.json"));
    EXPECT_EQ(read_file(dir() / "error.json"), fixture("error.json"));
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), fixture("intermediate_clients.json"));
    EXPECT_NE(printed.find("Err("), std::string::npos) << printed;

    // First and third package, in reply order; blanks inside texts as the tester sent them.
    ASSERT_EQ(download->autos.size(), 2u);
    ASSERT_EQ(download->autos[0].package.package.size(), 1u);
    const auto& press = download->autos[0].package.package[0].auto_;
    EXPECT_EQ(press.name, "Press    line");
    ASSERT_EQ(press.step_holder.size(), 1u);
    EXPECT_EQ(press.step_holder[0].step.main_panel, "MP     1");
    EXPECT_EQ(press.step_holder[0].step.measurement[0].measurement.result[0].result.unit, "Ω");
    EXPECT_EQ(download->autos[0].package.check_sum, 5);
    EXPECT_EQ(download->autos[1].package.package[0].auto_.code, "0");
    EXPECT_EQ(download->clients, std::vector<std::string>{fixture("intermediate_clients.json")});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Download, PortThatDoesNotOpenFailsAndLeavesTheFilesAlone) {
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("older ") + name);
    auto download = download::download_from_tester("COM9");
    ASSERT_FALSE(download.has_value());
    EXPECT_TRUE(download.error().starts_with("Failed to open port COM9! ")) << download.error();
    EXPECT_GT(download.error().size(), std::string("Failed to open port COM9! ").size());
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
}

TEST_F(Download, SilentTesterGivesEmptyListsEmptyFilesAndTheBox) {
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages(), silent);
    write_file(dir() / "error.json", "from an older download");
    auto download = download::download_from_tester("COM3");
    ASSERT_TRUE(download.has_value()) << download.error();
    EXPECT_TRUE(download->autos.empty());
    EXPECT_TRUE(download->clients.empty());
    ASSERT_TRUE(fs::exists(dir() / "intermediate.json"));
    EXPECT_EQ(read_file(dir() / "intermediate.json"), "");
    ASSERT_TRUE(fs::exists(dir() / "intermediate_clients.json"));
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "");
    EXPECT_EQ(read_file(dir() / "error.json"), "from an older download");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"error|Tester not found|Check the cable",
                                                 "error|Tester not found|Check the cable"}));
}

TEST_F(Download, UnwritableResultFileFailsBeforeTheClientsAreAsked) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    fs::create_directory(dir() / "intermediate.json");
    write_file(dir() / "intermediate_clients.json", "older");
    auto download = download::download_from_tester("COM3");
    ASSERT_FALSE(download.has_value());
    EXPECT_NE(download.error().find("intermediate.json"), std::string::npos) << download.error();
    EXPECT_EQ(tester.commands(), std::vector<std::string>{TEST_RESULT_LINE});
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "older");
}

TEST_F(Download, UnwritableClientFileFailsAfterTheResultsAreKept) {
    sim::Packages packages = fixture_packages();
    packages.test_results = {fixture("results_1.json")};
    sim::SimulatedTester tester(ports(), "COM3", packages);
    fs::create_directory(dir() / "intermediate_clients.json");
    auto download = download::download_from_tester("COM3");
    ASSERT_FALSE(download.has_value());
    EXPECT_NE(download.error().find("intermediate_clients.json"), std::string::npos)
        << download.error();
    EXPECT_EQ(tester.commands(), (std::vector<std::string>{TEST_RESULT_LINE, CLIENT_MACHINE_LINE}));
    std::string first_line = fixture("intermediate.json");
    first_line.resize(first_line.find('\n'));
    EXPECT_EQ(read_file(dir() / "intermediate.json"), first_line);
    EXPECT_FALSE(fs::exists(dir() / "error.json"));
}

TEST_F(Download, WaitsForALinkSessionHeldElsewhere) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    std::unique_lock session(communication::uart::LINK_SESSION);
    std::expected<download::Download, std::string> download =
        std::unexpected(std::string("not run"));
    std::jthread worker([&] {
        testing::internal::CaptureStderr();
        download = download::download_from_tester("COM3");
        testing::internal::GetCapturedStderr();
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tester.clears(), 0u) << "the port was opened while another session held the line";
    EXPECT_TRUE(tester.received().empty());
    session.unlock();
    worker.join();
    ASSERT_TRUE(download.has_value()) << download.error();
    EXPECT_EQ(download->autos.size(), 2u);
}

TEST_F(Download, ParseReplyCutsAtTheEndByteAndKeepsTheLastFailure) {
    const std::string good = fixture("results_3.json");
    auto with_tail = download::parse_reply<models::autos::PackageHolder>(good + "\x04 trailing {");
    ASSERT_TRUE(with_tail.has_value()) << with_tail.error().to_string();
    EXPECT_EQ(with_tail->package.package[0].auto_.created_on, 1240428288);
    EXPECT_TRUE(download::parse_reply<models::autos::PackageHolder>(good + " \r\n\t").has_value());
    EXPECT_FALSE(fs::exists(dir() / "error.json"));

    testing::internal::CaptureStderr();
    auto trailing = download::parse_reply<models::autos::PackageHolder>(good + "x\x04more");
    auto marker_only = download::parse_reply<models::autos::PackageHolder>("{\"Package\":");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(trailing.has_value());
    EXPECT_FALSE(marker_only.has_value());
    EXPECT_EQ(read_file(dir() / "error.json"), "{\"Package\":");
    EXPECT_NE(printed.find("download.cpp"), std::string::npos) << printed;

    // The same reader serves the other package families.
    auto clients = download::parse_reply<models::clients::PackageHolder>(fixture("clients.json"));
    ASSERT_TRUE(clients.has_value()) << clients.error().to_string();
    EXPECT_EQ(clients->package.package[0].client_holder.client_holder[0].client.name,
              "Smith    & Sons");
}

}  // namespace
}  // namespace tvk310_exporter
