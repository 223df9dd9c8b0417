// A scan and a download on the same tester at the same time: each waits for the other's whole
// session on the line.
#include <atomic>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "link_fixture.hpp"
#include "support/link_events.hpp"

namespace tvk310_exporter::test {
namespace {

using namespace std::chrono_literals;

struct Download {
    std::vector<std::string> tests, clients;
    bool opened = false;
};

// What the download does with the link: one session from its open
// through both exports; `between_exports` runs between them.
Download download(const std::string& port, const std::function<void()>& between_exports = {}) {
    auto session = uart::open_session(port, 3000);
    Download d;
    d.opened = session.has_value();
    d.tests = uart::export_test_results().value_or(std::vector<std::string>{});
    if (between_exports) between_exports();
    d.clients = uart::export_client_machines().value_or(std::vector<std::string>{});
    return d;
}

class Sessions : public LinkTest {
  protected:
    void expect_whole(const Download& d, const sim::Packages& sent) {
        EXPECT_TRUE(d.opened);
        ASSERT_EQ(d.tests.size(), sent.test_results.size());
        ASSERT_EQ(d.clients.size(), sent.clients.size());
        for (std::size_t i = 0; i < d.tests.size(); ++i)
            EXPECT_EQ(nlohmann::json::parse(d.tests[i]),
                      nlohmann::json::parse(sent.test_results[i]));
        EXPECT_EQ(nlohmann::json::parse(d.clients[0]), nlohmann::json::parse(sent.clients[0]));
    }
    const std::string tests_line{uart::EXPORT_TEST_RESULT_COMMAND.substr(0, 76)};
    const std::string clients_line{uart::EXPORT_CLIENT_MACHINE_COMMAND.substr(0, 79)};
    const std::string identity_line{uart::TESTER_INFO_COMMAND.substr(0, 47)};
};

TEST_F(Sessions, AScanStartedDuringADownloadWaitsForIt) {
    const sim::Packages packages = sim::default_packages();
    sim::Behaviour slow;
    slow.chunk_size = 2048;
    slow.pause = 20ms;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages, slow);

    LinkEvents link;
    std::atomic<bool> between{false};
    Download d;
    std::thread downloader([&] {
        d = download("COM3", [&] {
            between = true;
            // A scan let in now would close the port before the second export.
            EXPECT_TRUE(link.wait_sessions_waiting()) << "the scan did not wait for the line";
        });
    });
    while (!between) std::this_thread::sleep_for(1ms);
    auto found = uart::scan_ports();
    downloader.join();

    expect_whole(d, packages);
    EXPECT_EQ(found, (uart::ScanResult{{{"TVK-310 - 31000042", "COM3"}}}));
    EXPECT_EQ(tester.commands(),
              (std::vector<std::string>{tests_line, clients_line, identity_line}));
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(Sessions, ADownloadStartedDuringAScanWaitsForIt) {
    const sim::Packages packages = sim::default_packages();
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester tester(home.ports_dir(), "COM3", packages);
    sim::SimulatedTester mute(home.ports_dir(), "COM4", packages, silent);  // holds the scan 1 s

    uart::ScanResult found;
    std::thread scanner([&] { found = uart::scan_ports(); });
    // The scan is at the silent port once the tester has been asked.
    while (tester.commands().empty()) std::this_thread::sleep_for(1ms);
    LinkEvents link;
    Download d = download("COM3");
    scanner.join();
    EXPECT_EQ(link.sessions_waiting(), 1u);

    expect_whole(d, packages);
    EXPECT_EQ(found.testers.size(), 1u);
    EXPECT_EQ(tester.commands(),
              (std::vector<std::string>{identity_line, tests_line, clients_line}));
    EXPECT_EQ(mute.received(), "");
    EXPECT_TRUE(recorder.boxes().empty());
}

}  // namespace
}  // namespace tvk310_exporter::test
