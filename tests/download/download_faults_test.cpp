// The download against simulated testers that misbehave: cut-off replies, instruments that are
// no tester, replies without end, and names that hold the instrument's banner.
#include <future>

#include <nlohmann/json.hpp>

#include "download/download_fixture.hpp"
#include "models/clients.hpp"
#include "support/capture_sink.hpp"
#include "text/debug_quote.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter {
namespace {

namespace uart = communication::uart;
using Clock = std::chrono::steady_clock;

// The box's first line; the exchange's reason is its second.
const std::string BOX = "error|Tester not found|Check the cable";
const std::string LINK_TARGET = "tvk310_exporter::communication::uart";

class FaultyTester : public Download {
  protected:
    void TearDown() override {
        uart::set_export_reply_limit_for_testing(0);
        uart::set_export_marker_time_for_testing(0ms);
        Download::TearDown();
    }

    // The download, with stderr (where unreadable packages are printed) kept out of the output.
    static std::expected<download::Download, download::DownloadFailure> download(
        const std::string& port) {
        testing::internal::CaptureStderr();
        auto result = download::download_from_tester(port);
        testing::internal::GetCapturedStderr();
        return result;
    }

    // One box, saying that the exchange was given up after some bytes (a count that depends on
    // how the reads fell).
    void expect_box_given_up() {
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with(BOX + "\nGiven up after ")) << shown[0];
        EXPECT_TRUE(shown[0].ends_with(" bytes")) << shown[0];
    }

    // Runs the download on COM3 while a scan of COM4 waits for the line; both must end, the
    // download as a failed export that wrote no file.
    void download_then_queued_scan(sim::SimulatedTester& talker) {
        sim::SimulatedTester tester(ports(), "COM4", sim::default_packages());
        keep_older_files();
        auto downloaded = std::async(std::launch::async, [] { return download("COM3"); });
        const auto start = Clock::now();
        while (talker.commands().empty() && Clock::now() - start < 5s)
            std::this_thread::sleep_for(5ms);
        auto scanned = std::async(std::launch::async, [] { return uart::probe_testers({"COM4"}); });
        if (downloaded.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the download does not end";
            talker.vanish();  // lets it end after its silence limit
        }
        released_ = Clock::now() - start;
        auto result = downloaded.get();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, download::DownloadFailure::Kind::ExportFailed);
        EXPECT_TRUE(result.error().message.starts_with("The test results: Gave up after "))
            << result.error().message;
        // The port was closed: the clients were never asked for.
        EXPECT_EQ(talker.commands(), std::vector<std::string>{TEST_RESULT_LINE});
        ASSERT_EQ(scanned.wait_for(10s), std::future_status::ready) << "the scan never ran";
        EXPECT_EQ(scanned.get(), (uart::ScanResult{{{"TVK-310 - 31000042", "COM4"}}}));
        expect_older_files();
    }

    // Files of an earlier download, which a failed one must leave.
    void keep_older_files() {
        for (const char* name : {"intermediate.json", "intermediate_clients.json"})
            write_file(dir() / name, std::string("older ") + name);
    }
    void expect_older_files() {
        for (const char* name : {"intermediate.json", "intermediate_clients.json"})
            EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
    }
    std::vector<std::string> link_errors() {
        return log_->messages(LINK_TARGET, spdlog::level::err);
    }

    test::ScopedCapture log_;
    Clock::duration released_{};  // from the command to the end of the download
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
    ASSERT_TRUE(result.has_value()) << result.error().message;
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

// A hang-up ends the exchange at once and the download with it: one box, the clients never
// asked for, the files of the last good download kept, the reason in the log.
TEST_F(FaultyTester, VanishingInTheResultsReplyEndsTheDownloadAtTheHangUp) {
    sim::Behaviour b;
    b.vanish_after = 400;
    const sim::Packages packages = fixture_packages();
    sim::SimulatedTester tester(ports(), "COM3", packages, b);
    keep_older_files();
    const auto start = Clock::now();
    auto result = download("COM3");
    EXPECT_LT(Clock::now() - start, 2s);  // the port went about 30 ms after the 400 bytes
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, download::DownloadFailure::Kind::ExportFailed);
    EXPECT_EQ(tester.commands(), std::vector<std::string>{TEST_RESULT_LINE});
    expect_older_files();
    // What was read is kept for diagnosis (after the greeting sent on opening, when it came).
    const std::string cut = sim::reply_bytes(packages.test_results).substr(0, 400);
    const std::string kept = read_file(dir() / "error.json");
    ASSERT_TRUE(kept == cut || kept == "QZ-4410\r\n" + cut) << kept;
    const std::string reason =
        fmt::format("The device hung up after {} bytes, before the end of its reply", kept.size());
    EXPECT_EQ(result.error().message, "The test results: " + reason);
    EXPECT_EQ(boxes(), std::vector<std::string>{BOX + "\nHung up after 409 bytes"});
    EXPECT_EQ(link_errors(), std::vector<std::string>{"Failed to read from the serial. " + reason});
}

TEST_F(FaultyTester, VanishingInTheClientsReplyFailsTheDownloadAndWritesNoFile) {
    sim::Behaviour b;
    b.vanish_after = 300;
    b.vanish_in_reply = 1;
    const sim::Packages packages = fixture_packages();
    sim::SimulatedTester tester(ports(), "COM3", packages, b);
    keep_older_files();
    auto result = download("COM3");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              (download::DownloadFailure{
                  download::DownloadFailure::Kind::ExportFailed,
                  "The clients: The device hung up after 300 bytes, before the end of its reply"}));
    expect_older_files();
    EXPECT_EQ(read_file(dir() / "error.json"), sim::reply_bytes(packages.clients).substr(0, 300));
    EXPECT_EQ(boxes(), std::vector<std::string>{BOX + "\nHung up after 300 bytes"});
}

// Each kind of failed exchange logs its own reason.
TEST_F(FaultyTester, AFailedExportLogsItsReason) {
    struct Case {
        const char* what;
        sim::Behaviour behaviour;
        std::string line;  // how the error line goes on after "Failed to read from the serial. "
    };
    sim::Behaviour silent;
    silent.silent = true;
    sim::Behaviour stalls;  // the first 300 bytes, then nothing for longer than the time-out
    stalls.greet = false;
    stalls.chunk_size = 300;
    stalls.pause = 20s;
    const std::vector<Case> cases = {
        {"silence", silent, "Nothing came within 400 ms"},
        {"silence in the reply", stalls,
         "Silent for more than 400 ms after 300 bytes, before the end of its reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->clear();
        sim::SimulatedTester tester(ports(), "COM3", fixture_packages(), c.behaviour);
        ASSERT_TRUE(uart::open_port("COM3", 400));
        auto tests = uart::export_test_results();
        ASSERT_TRUE(tests.has_value());
        EXPECT_TRUE(tests->empty());
        EXPECT_EQ(link_errors(),
                  std::vector<std::string>{"Failed to read from the serial. " + c.line});
        uart::close_port();
    }
}

// Not one package reads: the download ends after that export, with the box once.
TEST_F(FaultyTester, AnInstrumentWithoutPackagesGetsOneBoxAndNoSecondExport) {
    sim::Packages packages;
    packages.test_results = {"U = 229.8 V"};
    packages.clients = {"I = 0.02 A"};
    sim::SimulatedTester other(ports(), "COM3", packages);
    keep_older_files();
    auto result = download("COM3");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, download::DownloadFailure::Kind::ExportFailed);
    EXPECT_EQ(other.commands(), std::vector<std::string>{TEST_RESULT_LINE});
    EXPECT_EQ(boxes(), std::vector<std::string>{BOX + "\nNothing readable"});
    EXPECT_EQ(log_->messages("tvk310_exporter::download", spdlog::level::err),
              std::vector<std::string>{"Not one of the 1 package texts of the reply could be read: "
                                       "\"{\\\"Package\\\":U = 229.8 V\""});
    expect_older_files();
}

// What the device sent reaches the log in debug quotes, so its control bytes (a NUL, a
// terminal's escape sequence) never stand in the file as they came.
TEST_F(FaultyTester, TheUnreadableReplyInTheLogIsQuotedWithItsControlBytesEscaped) {
    sim::Packages packages;
    packages.test_results = {std::string("U\0\x1b[2J\x1b]0;x\a\"\\ \xc2\x85", 17)};
    packages.clients = {"I = 0.02 A"};
    sim::SimulatedTester other(ports(), "COM3", packages);
    auto result = download("COM3");
    ASSERT_FALSE(result.has_value());
    const auto errors = log_->messages("tvk310_exporter::download", spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Not one of the 1 package texts of the reply could be read: "
              "\"{\\\"Package\\\":U\\0\\u{1b}[2J\\u{1b}]0;x\\u{7}\\\"\\\\ \\u{85}\"");
    for (const char c : errors[0])
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << int(c);
}

// The unreadable package shown in the log is cut at 200 bytes, but never inside a character.
TEST_F(FaultyTester, TheShownStartOfAnUnreadablePackageEndsAtACharacter) {
    std::string name = "U=";
    for (int i = 0; i < 150; ++i) name += "\u0159";  // ř, two bytes
    sim::Packages packages;
    packages.test_results = {name};  // no JSON: sent as it stands
    sim::SimulatedTester other(ports(), "COM3", packages);
    auto result = download("COM3");
    ASSERT_FALSE(result.has_value());
    const auto errors = log_->messages("tvk310_exporter::download", spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    const std::string head = "Not one of the 1 package texts of the reply could be read: ";
    // 11 bytes of marker, "U=", then 93 whole characters: 199 bytes.
    std::string shown = "{\"Package\":U=";
    for (int i = 0; i < 93; ++i) shown += "\u0159";
    EXPECT_EQ(errors[0], head + text::debug_quoted(shown) + "...");
    EXPECT_TRUE(text::is_valid_utf8(errors[0]));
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
    expect_box_given_up();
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

// A sentence now and then without a package marker never fills the 64 KiB window: its first
// EXPORT_MARKER_TIME (here 3 s in place of 15 s) is the bound, and the scan queued behind it gets
// the line.
TEST_F(FaultyTester, ASlowTalkerWithoutPackageMarkerIsGivenUpAfterTheMarkerTime) {
    uart::set_export_marker_time_for_testing(3s);
    sim::Behaviour b;
    b.flood = true;
    b.flood_text = "$GP,1,2";  // 7 bytes every 100 ms: 70 B/s
    b.pause = 100ms;
    sim::SimulatedTester talker(ports(), "COM3", fixture_packages(), b);
    download_then_queued_scan(talker);
    EXPECT_GT(released_, 2s);
    EXPECT_LT(released_, 4s);
    const auto kept = fs::file_size(dir() / "error.json");
    EXPECT_GT(kept, 150u);  // about 3 s of it
    EXPECT_LT(kept, 300u);
    expect_box_given_up();
}

}  // namespace
}  // namespace tvk310_exporter
