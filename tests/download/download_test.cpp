#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "state/state.hpp"
#include "support/data_folder.hpp"
#include "support/files.hpp"
#include "support/translations.hpp"
#include "tester_sim/test_support.hpp"
#include "download/download.hpp"

namespace tvk310_exporter {
namespace {

namespace sim = tester_sim;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::read_file;

using test::write_file;

std::string fixture(const std::string& name) {
    return read_file(fs::path(TVK_FIXTURES_DIR) / "download" / name);
}

const std::string TEST_RESULT_LINE =
    R"({"command":{"type":"export","property":"testResult","optionalParameter":""}})";
const std::string CLIENT_MACHINE_LINE =
    R"({"command":{"type":"export","property":"clientMachine","optionalParameter":""}})";

class Download : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One data folder for the whole process: the program's data folder is fixed at first use.
        const auto& home = test::process_data_folder();
        home_ = &home;
        ASSERT_EQ(state::APP_DATA_DIR(), home.app_dir());
    }

    void SetUp() override {
        test::pin_link_box_texts();
        previous_ = platform::set_message_box_handler(
            [this](platform::BoxKind kind, const std::string& title, const std::string& text) {
                std::lock_guard lock(mutex_);
                boxes_.push_back(fmt::format("{}|{}|{}", kind == platform::BoxKind::Error ? "error" : "warning",
                                             title, text));
            });
        for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
            fs::remove_all(dir() / name);
    }

    void TearDown() override {
        communication::uart::close_port();
        platform::set_message_box_handler(std::move(previous_));
    }

    static fs::path dir() { return home_->app_dir(); }
    static fs::path ports() { return home_->ports_dir(); }

    std::vector<std::string> boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

    static sim::Packages fixture_packages() {
        sim::Packages p;
        p.test_results = {fixture("results_1.json"), fixture("results_2.json"),
                          fixture("results_3.json")};
        p.clients = {fixture("clients.json")};
        return p;
    }

    static const test::DataFolder* home_;
    std::mutex mutex_;
    std::vector<std::string> boxes_;
    platform::BoxHandler previous_;
};

const test::DataFolder* Download::home_ = nullptr;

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
    std::expected<download::Download, std::string> download = std::unexpected(std::string("not run"));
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
