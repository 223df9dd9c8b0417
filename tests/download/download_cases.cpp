// The download cases that run on both systems: built into download_test here and into
// windows_link_tests for Wine (tests/windows), against the simulated testers they name.
#include "download/download_fixture.hpp"

namespace tvk310_exporter {
namespace {

TEST_F(Download, KeepsTheCleanedPackagesAndReadsAllButTheBrokenOne) {
    require({{"COM3", "fixtures"}});
    ASSERT_FALSE(fixture("intermediate.json").empty()) << TVK_FIXTURES_DIR;
    testing::internal::CaptureStderr();
    auto download = download::download_from_tester("COM3");
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(download.has_value()) << download.error().message;

    EXPECT_EQ(received("COM3", BOTH_EXPORT_LINES.size()), BOTH_EXPORT_LINES);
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

    // The port stays open with the download's time-out, its silence limit.
    auto guard = communication::uart::CONNECTION().mutex.lock();
    ASSERT_TRUE(guard && communication::uart::CONNECTION().port);
    EXPECT_EQ(communication::uart::CONNECTION().port->timeout(), 15000ms);
}

TEST_F(Download, PortThatDoesNotOpenFailsAndLeavesTheFilesAlone) {
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("older ") + name);
    auto download = download::download_from_tester("COM9");
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::NotOpened);
    const std::string& message = download.error().message;
    EXPECT_TRUE(message.starts_with("Failed to open port COM9! ")) << message;
    EXPECT_GT(message.size(), std::string("Failed to open port COM9! ").size());
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
}

// Silence is a failed export: the download ends there, and the files of the last good one stay.
// The silence limit is the download's time-out, here 300 ms in place of 15 s.
TEST_F(Download, SilentTesterFailsAfterTheFirstExportAndLeavesTheFilesAlone) {
    require({{"COM3", "silent"}});
    communication::uart::set_download_timeout_for_testing(300ms);
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("from an older download: ") + name);
    auto download = download::download_from_tester("COM3");
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error(),
              (download::DownloadFailure{download::DownloadFailure::Kind::ExportFailed,
                                         "The test results: Nothing came within 300 ms"}));
    EXPECT_EQ(received("COM3", TEST_RESULT_LINE.size() + 2), TEST_RESULT_LINE + "\r\n");
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("from an older download: ") + name);
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"error|Tester not found|Check the cable\nNothing in 0.3 s"});
}

// Both exports worked: a file that cannot be written fails the download with the file's name and
// the system's reason, and neither file is replaced: the disk never pairs new auto tests with old
// clients. A file is blocked by a folder in its place (its rename fails) or by a link into a
// folder that is not there (its temporary file cannot be made).
TEST_F(Download, UnwritableIntermediateFileFailsWithItsNameAndReasonAndReplacesNeither) {
    require({{"COM3", "fixtures"}});
    const struct {
        const char* blocked;
        const char* other;
        bool by_link;
    } cases[] = {{"intermediate.json", "intermediate_clients.json", false},
                 {"intermediate_clients.json", "intermediate.json", false},
                 {"intermediate.json", "intermediate_clients.json", true},
                 {"intermediate_clients.json", "intermediate.json", true}};
    std::string sent;  // by all downloads so far, to the one simulator
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.blocked) + (c.by_link ? " by a link" : " by a folder"));
#ifdef _WIN32
        if (c.by_link) continue;  // links need a privilege there
#endif
        for (const char* name : {"intermediate.json", "intermediate_clients.json"})
            fs::remove_all(dir() / name);
        if (c.by_link)
            fs::create_symlink(dir() / "no such folder" / c.blocked, dir() / c.blocked);
        else
            fs::create_directory(dir() / c.blocked);
        write_file(dir() / c.other, "older");
        testing::internal::CaptureStderr();
        auto download = download::download_from_tester("COM3");
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(download.has_value());
        EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::NotWritten);
        EXPECT_TRUE(download.error().message.starts_with(std::string(c.blocked) + ": "))
            << download.error().message;
        EXPECT_GT(download.error().message.size(), std::string(c.blocked).size() + 2);
        sent += BOTH_EXPORT_LINES;
        EXPECT_EQ(received("COM3", sent.size()), sent);
        EXPECT_EQ(read_file(dir() / c.other), "older");
        for (const auto& entry : fs::directory_iterator(dir()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
        EXPECT_TRUE(boxes().empty());
        fs::remove_all(dir() / c.blocked);
        communication::uart::close_port();
    }
}

}  // namespace
}  // namespace tvk310_exporter
