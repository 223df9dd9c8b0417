// The download against simulated testers that misbehave: cut-off replies, instruments that are
// no tester, replies without end, and names that hold the instrument's banner.
#include <future>

#include <nlohmann/json.hpp>

#include "models/clients.hpp"
#include "download/download_fixture.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter {
namespace {

namespace uart = communication::uart;
using Clock = std::chrono::steady_clock;

const std::string BOX = "error|Tester not found|Check the cable";
const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class FaultyTester : public Download {
  protected:
    void TearDown() override {
        uart::set_export_reply_limit_for_testing(0);
        Download::TearDown();
    }

    // The download, with stderr (where unreadable packages are printed) kept out of the output.
    static std::expected<download::Download, std::string> download(const std::string& port) {
        testing::internal::CaptureStderr();
        auto result = download::download_from_tester(port);
        testing::internal::GetCapturedStderr();
        return result;
    }

    // Runs the download on COM3 while a scan of COM4 waits for the line; both must end.
    void download_then_queued_scan(sim::SimulatedTester& talker) {
        sim::SimulatedTester tester(ports(), "COM4", sim::default_packages());
        auto downloaded = std::async(std::launch::async, [] { return download("COM3"); });
        const auto start = Clock::now();
        while (talker.commands().empty() && Clock::now() - start < 5s)
            std::this_thread::sleep_for(5ms);
        auto scanned = std::async(std::launch::async, [] { return uart::probe_testers({"COM4"}); });
        if (downloaded.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the download does not end";
            talker.vanish();  // lets it end after its silence limit
        }
        auto result = downloaded.get();
        ASSERT_TRUE(result.has_value()) << result.error();
        EXPECT_TRUE(result->autos.empty());
        EXPECT_TRUE(result->clients.empty());
        // The port was closed: the clients were never asked for.
        EXPECT_EQ(talker.commands(), std::vector<std::string>{TEST_RESULT_LINE});
        ASSERT_EQ(scanned.wait_for(10s), std::future_status::ready) << "the scan never ran";
        EXPECT_EQ(scanned.get(), (std::vector<uart::TesterEntry>{{"TVK-310 - 31000042", "COM4"}}));
        EXPECT_EQ(read_file(dir() / "intermediate.json"), "");
        EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "");
    }

    test::ScopedCapture log_;
};

TEST_F(FaultyTester, NamesHoldingTheBannerReadBackWhole) {
    auto results = nlohmann::ordered_json::parse(fixture("results_3.json"));
    results["Package"]["package"][0]["Auto"]["name"] = "QZ-4410 self test";
    auto clients = nlohmann::ordered_json::parse(fixture("clients.json"));
    auto& device = clients["Package"]["package"][0]["ClientHolder"]["clientHolder"][0]["Client"]
                          ["device"][0]["Device"];
    device["name"] = "Calibration rig for QZ-4410 testers";
    device["serialNumber"] = "QZ-4410A";
    sim::Packages packages;
    packages.test_results = {results.dump()};
    packages.clients = {clients.dump()};
    sim::SimulatedTester tester(ports(), "COM3", packages);

    auto result = download("COM3");
    ASSERT_TRUE(result.has_value()) << result.error();
    ASSERT_EQ(result->autos.size(), 1u);
    EXPECT_EQ(result->autos[0].package.package[0].auto_.name, "QZ-4410 self test");
    ASSERT_EQ(result->clients.size(), 1u);
    auto read = models::clients::read_package(result->clients[0]);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    const auto& machine =
        read->package.package[0].client_holder.client_holder[0].client.device[0].device;
    EXPECT_EQ(machine.name, "Calibration rig for QZ-4410 testers");
    EXPECT_EQ(machine.serial_number, "QZ-4410A");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(FaultyTester, VanishingInTheResultsReplyFailsThatExchange) {
    sim::Behaviour b;
    b.vanish_after = 400;
    const sim::Packages packages = fixture_packages();
    sim::SimulatedTester tester(ports(), "COM3", packages, b);
    auto result = download("COM3");
    ASSERT_TRUE(result.has_value()) << result.error();
    // Nothing of the cut reply is taken as the tester's auto tests; the download goes on.
    EXPECT_TRUE(result->autos.empty());
    EXPECT_TRUE(result->clients.empty());
    EXPECT_EQ(read_file(dir() / "intermediate.json"), "");
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "");
    // What was read is kept for diagnosis (after the greeting sent on opening).
    const std::string cut = sim::reply_bytes(packages.test_results).substr(0, 400);
    const std::string kept = read_file(dir() / "error.json");
    EXPECT_TRUE(kept == cut || kept == "QZ-4410\r\n" + cut) << kept;
    // One box for each failed exchange: the cut one, and the clients of a device now gone.
    EXPECT_EQ(boxes(), (std::vector<std::string>{BOX, BOX}));
    EXPECT_EQ(log_->messages(LINK_TARGET, spdlog::level::err),
              (std::vector<std::string>{"Failed to read from the serial.",
                                        "Failed to read from the serial."}));
}

TEST_F(FaultyTester, VanishingInTheClientsReplyFailsThatExchange) {
    sim::Behaviour b;
    b.vanish_after = 300;
    b.vanish_in_reply = 1;
    const sim::Packages packages = fixture_packages();
    sim::SimulatedTester tester(ports(), "COM3", packages, b);
    auto result = download("COM3");
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->autos.size(), 2u);  // the results reply was whole
    EXPECT_TRUE(result->clients.empty());
    ASSERT_TRUE(fs::exists(dir() / "intermediate_clients.json"));
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "");
    EXPECT_EQ(read_file(dir() / "error.json"), sim::reply_bytes(packages.clients).substr(0, 300));
    EXPECT_EQ(boxes(), std::vector<std::string>{BOX});
}

TEST_F(FaultyTester, AnInstrumentWithoutPackagesGetsTheBoxOncePerExport) {
    sim::Packages packages;
    packages.test_results = {"U = 229.8 V"};
    packages.clients = {"I = 0.02 A"};
    sim::SimulatedTester other(ports(), "COM3", packages);
    auto result = download("COM3");
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_TRUE(result->autos.empty());
    EXPECT_EQ(boxes(), (std::vector<std::string>{BOX, BOX}));
    const auto errors = log_->messages("tvk310_exporter::download", spdlog::level::err);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Not one of the 1 package texts of the reply could be read: "
              "{\"Package\":U = 229.8 V");
    EXPECT_EQ(errors[1],
              "Not one of the 1 package texts of the reply could be read: "
              "{\"Package\":I = 0.02 A");
}

TEST_F(FaultyTester, AFloodPastTheBoundEndsTheExchangeAndReleasesTheLine) {
    uart::set_export_reply_limit_for_testing(256 * 1024);
    sim::Behaviour b;
    b.flood = true;
    b.flood_text = fixture("results_3.json");  // packages, but never the end byte
    sim::SimulatedTester flood(ports(), "COM3", fixture_packages(), b);
    download_then_queued_scan(flood);
    const auto kept = fs::file_size(dir() / "error.json");
    EXPECT_GT(kept, 256u * 1024u);
    EXPECT_LT(kept, 256u * 1024u + 64u * 1024u);
    EXPECT_EQ(boxes(), (std::vector<std::string>{BOX, BOX}));
}

TEST_F(FaultyTester, ATalkerWithoutPackageMarkerIsGivenUpAfterItsFirst64KiB) {
    sim::Behaviour b;
    b.flood = true;  // the lines of a GPS receiver
    sim::SimulatedTester gps(ports(), "COM3", fixture_packages(), b);
    const auto start = Clock::now();
    download_then_queued_scan(gps);
    EXPECT_LT(Clock::now() - start, 10s);
    const auto kept = fs::file_size(dir() / "error.json");
    EXPECT_GE(kept, uart::EXPORT_MARKER_WINDOW);
    EXPECT_LT(kept, uart::EXPORT_MARKER_WINDOW + 16u * 1024u);
}

}  // namespace
}  // namespace tvk310_exporter
