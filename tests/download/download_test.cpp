// The download cases that need a simulator in this process (the others are in download_cases.cpp).
#include "download/download_fixture.hpp"
#include "support/link_events.hpp"

namespace tvk310_exporter {
namespace {

TEST_F(Download, WaitsForALinkSessionHeldElsewhere) {
    sim::SimulatedTester tester(ports(), "COM3", fixture_packages());
    test::LinkEvents link;
    std::unique_lock session(communication::uart::LINK_SESSION);
    std::expected<download::Download, download::DownloadFailure> download =
        std::unexpected(download::DownloadFailure{{}, "not run"});
    std::jthread worker([&] {
        testing::internal::CaptureStderr();
        download = download::download_from_tester("COM3");
        testing::internal::GetCapturedStderr();
    });
    EXPECT_TRUE(link.wait_sessions_waiting()) << "the download did not wait for the line";
    EXPECT_EQ(link.cleared(), std::vector<std::string>{});
    EXPECT_EQ(tester.clears(), 0u) << "the port was opened while another session held the line";
    EXPECT_TRUE(tester.received().empty());
    session.unlock();
    worker.join();
    ASSERT_TRUE(download.has_value()) << download.error().message;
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

// The failure's message in the debug print is quoted as every debug text of the program is; the
// reply's own text reaches it inside the reader's JSON quotes.
TEST_F(Download, TheUnreadableReplysMessageIsPrintedInDebugQuotes) {
    struct Case {
        const char* reply;
        const char* printed;  // the message line of the print, up to the expected type
    } cases[] = {
        {R"({"Package":"a\"b\\c"})", R"(        "invalid type: string \"a\\\"b\\\\c\", expected )"},
        {R"({"Package":"\u007f\u0085"})",
         R"(        "invalid type: string \"\u{7f}\u{85}\", expected )"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        auto read = download::parse_reply<models::autos::PackageHolder>(c.reply);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(read.has_value()) << c.reply;
        EXPECT_NE(printed.find(std::string("] result = Err(\n    Error(\n") + c.printed),
                  std::string::npos)
            << printed;
    }
}

}  // namespace
}  // namespace tvk310_exporter
