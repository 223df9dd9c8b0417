// The download into the intermediate files under Wine, in the Local AppData data folder.
#include <fmt/format.h>

#include "download/download.hpp"
#include "link_fixture.hpp"
#include "platform/data_dir.hpp"
#include "state/state.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::test {
namespace {

namespace fs = std::filesystem;

// The two command lines the download writes, in this order; received below expects them joined
// with "\r\n", hence the extra 4 bytes.
const std::string TEST_RESULT_LINE =
    R"({"command":{"type":"export","property":"testResult","optionalParameter":""}})";
const std::string CLIENT_MACHINE_LINE =
    R"({"command":{"type":"export","property":"clientMachine","optionalParameter":""}})";

// Reads TVK_FIXTURES_DIR/download/name.
std::string fixture(const std::string& name) {
    return read_file(fs::path(TVK_FIXTURES_DIR) / "download" / name);
}

class WinDownload : public WinLinkTest {
  protected:
    void SetUp() override {
        WinLinkTest::SetUp();
        // The download writes under state::APP_DATA_DIR, so the case checks first that it is the
        // platform's data folder.
        ASSERT_EQ(state::APP_DATA_DIR(), platform::app_data_dir());
        // remove_all also clears the directory that the unwritable-file case leaves at
        // intermediate.json, so no earlier output can match the fixtures.
        for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
            fs::remove_all(dir() / name);
    }
    static fs::path dir() { return state::APP_DATA_DIR(); }
};

TEST_F(WinDownload, KeepsTheCleanedPackagesAndReadsAllButTheBrokenOne) {
    require({{"COM3", "fixtures"}});
    // An empty fixture means the fixtures folder is wrong, and the message names it.
    ASSERT_FALSE(fixture("intermediate.json").empty()) << TVK_FIXTURES_DIR;
    testing::internal::CaptureStderr();
    auto download = download::download_from_tester("COM3");
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(download.has_value()) << download.error().message;
    EXPECT_EQ(received("COM3", TEST_RESULT_LINE.size() + CLIENT_MACHINE_LINE.size() + 4),
              TEST_RESULT_LINE + "\r\n" + CLIENT_MACHINE_LINE + "\r\n");
    EXPECT_EQ(read_file(dir() / "intermediate.json"), fixture("intermediate.json"));
    EXPECT_EQ(read_file(dir() / "error.json"), fixture("error.json"));
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), fixture("intermediate_clients.json"));
    // Stderr is captured because the package that does not read is printed there as an Err(...)
    // value.
    EXPECT_NE(printed.find("Err("), std::string::npos) << printed;
    ASSERT_EQ(download->autos.size(), 2u);
    const auto& press = download->autos[0].package.package[0].auto_;
    EXPECT_EQ(press.name, "Press    line");
    EXPECT_EQ(press.step_holder[0].step.measurement[0].measurement.result[0].result.unit, "Ω");
    EXPECT_EQ(download->autos[1].package.package[0].auto_.code, "0");
    // The clients list holds the whole clients file as its single entry.
    EXPECT_EQ(download->clients, std::vector<std::string>{fixture("intermediate_clients.json")});
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(WinDownload, PortThatDoesNotOpenFailsAndLeavesTheFilesAlone) {
    // Each file starts with "older " plus its name, so any rewrite shows.
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("older ") + name);
    // No simulator is set up for COM9, so the open fails.
    auto download = download::download_from_tester("COM9");
    ASSERT_FALSE(download.has_value());
    const std::string& message = download.error().message;
    EXPECT_TRUE(message.starts_with("Failed to open port COM9! ")) << message;
    // Something follows the fixed prefix, the system's reason for the failure.
    EXPECT_GT(message.size(), std::string("Failed to open port COM9! ").size());
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
}

// Both exports worked; the file that cannot be written fails the download with its name.
TEST_F(WinDownload, UnwritableResultFileFailsAfterBothExports) {
    require({{"COM3", "fixtures"}});
    // A directory at the file's path is what makes the write fail.
    fs::create_directory(dir() / "intermediate.json");
    write_file(dir() / "intermediate_clients.json", "older");
    testing::internal::CaptureStderr();
    auto download = download::download_from_tester("COM3");
    // Captured only to keep the printed output out of the test log.
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::NotWritten);
    EXPECT_TRUE(download.error().message.starts_with("intermediate.json: "))
        << download.error().message;
    EXPECT_EQ(received("COM3", TEST_RESULT_LINE.size() + CLIENT_MACHINE_LINE.size() + 4),
              TEST_RESULT_LINE + "\r\n" + CLIENT_MACHINE_LINE + "\r\n");
    // The clients file is still the older one.
    EXPECT_EQ(read_file(dir() / "intermediate_clients.json"), "older");
}

// Silence is a failed export: the download ends there and the older files stay.
TEST_F(WinDownload, SilentTesterFailsTheDownloadAndLeavesTheFiles) {
    require({{"COM3", "silent"}});
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        write_file(dir() / name, std::string("older ") + name);
    auto download = download::download_from_tester("COM3");
    ASSERT_FALSE(download.has_value());
    EXPECT_EQ(download.error().kind, download::DownloadFailure::Kind::ExportFailed);
    for (const char* name : {"intermediate.json", "intermediate_clients.json", "error.json"})
        EXPECT_EQ(read_file(dir() / name), std::string("older ") + name);
    EXPECT_EQ(recorder.boxes().size(), 1u);  // the first export's; the second is not tried
}

}  // namespace
}  // namespace tvk310_exporter::test
