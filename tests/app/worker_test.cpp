// The background worker, without a display: replies go to a recorder, boxes to a recorder that
// can hold them open, and the tester is the simulator on a pseudo-terminal.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glib.h>
#include <gtest/gtest.h>

#include "app/worker.hpp"
#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/link_events.hpp"
#include "tester_sim/test_support.hpp"

namespace tvk310_exporter::app {
namespace {

namespace sim = tester_sim;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One line per reply and per box, in the order they happened.
class Timeline {
  public:
    // With root_gone_ set every send fails as a dropped receiver would; otherwise the reply is
    // kept and its one-line description added to the events, both under the lock.
    ReplySender sender() {
        return [this](WorkerReply reply) -> std::expected<void, component::SendError> {
            if (root_gone_) return std::unexpected(component::SendError{});
            std::string line = std::visit([](const auto& m) { return describe(m); }, reply);
            std::lock_guard lock(mutex_);
            replies_.push_back(std::move(reply));
            add(std::move(line));
            return {};
        };
    }

    // Boxes are recorded; while `hold_boxes` is set they stay open until `release_boxes`.
    void show_box(platform::BoxKind kind, const std::string& title, const std::string& text) {
        // Called on the pool thread that raises the box: it records and counts the box, wakes
        // waiters, then blocks while boxes are held, which is how a case keeps every pool thread
        // busy.
        std::unique_lock lock(mutex_);
        add(fmt::format("box {}|{}|{}", kind == platform::BoxKind::Error ? "error" : "warning",
                        title, text));
        ++open_boxes_;
        changed_.notify_all();
        // The wait releases the mutex, so other threads keep recording while this box is open.
        changed_.wait(lock, [&] { return !hold_boxes_; });
        --open_boxes_;
    }
    void hold_boxes() {
        std::lock_guard lock(mutex_);
        hold_boxes_ = true;
    }
    // The flag is cleared under the lock and the notify comes after, waking every held box and
    // every waiter.
    void release_boxes() {
        {
            std::lock_guard lock(mutex_);
            hold_boxes_ = false;
        }
        changed_.notify_all();
    }
    // False when the limit passes before n boxes are open at once.
    bool wait_open_boxes(std::size_t n, std::chrono::milliseconds limit = 20s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return open_boxes_ >= n; });
    }

    // Counts lines, so boxes count along with replies.
    bool wait_events(std::size_t n, std::chrono::milliseconds limit = 60s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return events_.size() >= n; });
    }

    // `jobs` that tell this timeline when each task has ended.
    WorkerJobs counted(WorkerJobs jobs) {
        // Replaces any `ended` hook already in `jobs` with one that counts ended tasks.
        jobs.ended = [this] {
            std::lock_guard lock(mutex_);
            ++ended_;
            changed_.notify_all();
        };
        return jobs;
    }
    bool wait_ended(std::size_t tasks, std::chrono::milliseconds limit = 60s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return ended_ >= tasks; });
    }
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<WorkerReply> replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }
    // Atomic because the sender reads it on pool threads without taking the mutex.
    std::atomic<bool> root_gone_{false};

  private:
    // Sums entries over all packages: two packages of 3 and 4 autos give "SetAutos 2 packages 7
    // autos".
    static std::string describe(const SetAutos& m) {
        std::size_t autos = 0;
        for (const auto& p : m.packages) autos += p.package.package.size();
        return fmt::format("SetAutos {} packages {} autos", m.packages.size(), autos);
    }
    static std::string describe(const ClientsDownloaded& m) {
        // fmt prints the flag as true or false.
        return fmt::format("ClientsDownloaded {} {}", m.clients.size(), m.success);
    }
    static std::string describe(const ScanPorts&) { return "ScanPorts"; }
    static std::string describe(const DownloadFailed&) { return "DownloadFailed"; }
    static std::string describe(const PortsFound& m) {
        std::string s = "PortsFound";
        // One "[name|path]" per tester, then " busy <port>" per busy port; with neither the line
        // is just "PortsFound", as in DEFAULT_TESTER.
        for (const auto& p : m.testers) s += fmt::format(" [{}|{}]", p.name, p.path);
        for (const auto& port : m.busy) s += " busy " + port;
        return s;
    }
    // Callers hold mutex_.
    void add(std::string line) {
        events_.push_back(std::move(line));
        changed_.notify_all();
    }

    // Guards every field below it.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<WorkerReply> replies_;
    std::size_t open_boxes_ = 0;
    std::size_t ended_ = 0;
    bool hold_boxes_ = false;
};

class WorkerTest : public ::testing::Test {
  protected:
    // The data folder is static for the binary; the assertion checks that the program resolved the
    // same folder.
    static void SetUpTestSuite() {
        // The program's data folder is fixed at its first use: one for the whole binary.
        static tvk310_exporter::test::DataFolder home;
        home_ = &home;
        ASSERT_EQ(state::APP_DATA_DIR(), home.app_dir());
    }

    void SetUp() override {
        // Short texts for the keys these cases show; the {} in LINK_REASON_NO_ANSWER takes
        // seconds, so a 300 ms limit reads "Nothing in 0.3 s".
        lang::set_translations_for_testing({{"WARNING", "Warning"},
                                            {"SCAN_REQUIRED", "Scan first"},
                                            {"FAILED_TO_FIND", "Tester not found"},
                                            {"DEVICE_NO_LONGER_PRESENT", "The device is gone"},
                                            {"DEBUGGING_STEPS", "Check the cable"},
                                            {"LINK_REASON_NO_ANSWER", "Nothing in {} s"},
                                            {"ERROR", "Error"}});
        // Boxes go to the timeline; the handler in place before is kept for TearDown.
        previous_ = platform::set_message_box_handler(
            [this](platform::BoxKind kind, const std::string& title, const std::string& text) {
                timeline_.show_box(kind, title, text);
            });
        // Cleared so crash_files counts only what this case writes.
        fs::remove_all(logs());
    }
    // Undoes SetUp and the cases' settings: resets the download limit, frees any box still held,
    // closes the port and restores the earlier box handler.
    void TearDown() override {
        communication::uart::set_download_timeout_for_testing(0ms);
        timeline_.release_boxes();
        communication::uart::close_port();
        platform::set_message_box_handler(std::move(previous_));
    }

    static fs::path ports() { return home_->ports_dir(); }
    static fs::path logs() { return home_->app_dir() / "logs"; }
    // Zero when the logs folder does not exist; each matching name adds 1.
    static std::size_t crash_files() {
        std::size_t n = 0;
        if (fs::exists(logs()))
            for (const auto& e : fs::directory_iterator(logs()))
                n += e.path().filename().string().starts_with("crash_");
        return n;
    }

    // Everything recorded once `tasks` tasks have ended: nothing more can come of them.
    std::vector<std::string> finished(std::size_t tasks) {
        // On a timeout the failure prints every line so far, and the lines are returned all the
        // same.
        EXPECT_TRUE(timeline_.wait_ended(tasks))
            << fmt::format("{}", fmt::join(timeline_.events(), "\n"));
        return timeline_.events();
    }

    static tvk310_exporter::test::DataFolder* home_;
    Timeline timeline_;
    platform::BoxHandler previous_;
};

// Set in SetUpTestSuite.
tvk310_exporter::test::DataFolder* WorkerTest::home_ = nullptr;

// The scan line the simulator on COM3 gives.
const std::string DEFAULT_TESTER = "PortsFound [TVK-310 - 31000042|COM3]";

TEST_F(WorkerTest, DownloadFromTheSimulatorAnswersAutosThenClientsAndNoScan) {
    const sim::Packages packages = sim::default_packages();
    sim::SimulatedTester tester(ports(), "COM3", packages);
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    // Standard error is captured and discarded for the download's time.
    testing::internal::CaptureStderr();
    worker.send(worker::DownloadClients{"COM3"});
    const auto events = finished(1);
    testing::internal::GetCapturedStderr();

    // The expected count comes from parsing each simulated package the way the program does.
    std::size_t autos = 0;
    for (const auto& text : packages.test_results)
        autos += models::autos::read_package(text).value().package.package.size();
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  fmt::format("SetAutos {} packages {} autos", packages.test_results.size(), autos),
                  fmt::format("ClientsDownloaded {} true", packages.clients.size())}));
    // Exactly two commands went to the tester.
    ASSERT_EQ(tester.commands().size(), 2u);
    // The client texts are the tester's packages, cleaned.
    const auto replies = timeline_.replies();
    // The second reply is the client list.
    const auto& clients = std::get<ClientsDownloaded>(replies[1]).clients;
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_TRUE(models::clients::read_package(clients[0]).has_value()) << clients[0];
}

// A failed export keeps what the last good download gave: no SetAutos, no client list, no box
// after the link's own; a fresh scan all the same.
TEST_F(WorkerTest, SilentTesterFailsTheDownloadWithTheLinksBoxAloneAndAScan) {
    sim::Behaviour silent;
    silent.silent = true;
    sim::SimulatedTester tester(ports(), "COM3", sim::default_packages(), silent);
    test::ScopedCapture log;
    // A short limit keeps the case fast; it is also the 0.3 s in the box.
    communication::uart::set_download_timeout_for_testing(300ms);
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    worker.send(worker::DownloadClients{"COM3"});
    EXPECT_EQ(finished(1), (std::vector<std::string>{
                               "box error|Tester not found|Check the cable\nNothing in 0.3 s",
                               "DownloadFailed", "ScanPorts"}));
    // The one error logged gives the same limit in milliseconds.
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::err),
              std::vector<std::string>{"The test results: Nothing came within 300 ms"});
}

// The stand-in download's failures, each with what the task answers and shows.
TEST_F(WorkerTest, EachKindOfFailedDownloadAnswersAsItShould) {
    using Kind = download::DownloadFailure::Kind;
    struct Case {
        Kind kind;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {Kind::NotOpened,
         {"SetAutos 0 packages 0 autos", "ClientsDownloaded 0 false", "ScanPorts",
          "box warning|Warning|Scan first"}},
        {Kind::ExportFailed, {"DownloadFailed", "ScanPorts"}},
        {Kind::NotWritten,
         {"DownloadFailed", "ScanPorts",
          "box warning|Warning|Error\nintermediate.json: Cannot create a file: Permission "
          "denied"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A fresh timeline and box handler per case, so one case's lines cannot leak into
        // another's.
        Timeline timeline;
        auto before = platform::set_message_box_handler(
            [&](platform::BoxKind kind, const std::string& title, const std::string& text) {
                timeline.show_box(kind, title, text);
            });
        WorkerJobs jobs;
        // The scan finds nothing, which the events do not show since only replies and boxes are
        // recorded.
        jobs.scan = [] { return communication::uart::ScanResult{}; };
        jobs.download = [&](const std::string&)
            -> std::expected<download::Download, download::DownloadFailure> {
            return std::unexpected(download::DownloadFailure{
                c.kind, "intermediate.json: Cannot create a file: Permission denied"});
        };
        {
            // In its own scope, so the worker is destroyed before the earlier handler is restored.
            ClientWorker worker(timeline.sender(), timeline.counted(jobs));
            worker.send(worker::DownloadClients{"COM3"});
            // Waits for the expected number of lines, then for the task's end, so any extra line
            // would already be recorded.
            ASSERT_TRUE(timeline.wait_events(c.events.size()));
            ASSERT_TRUE(timeline.wait_ended(1));  // nothing more may come
        }
        platform::set_message_box_handler(std::move(before));
        EXPECT_EQ(timeline.events(), c.events);
    }
}

TEST_F(WorkerTest, PortThatDoesNotOpenGivesTheFailureSequenceThenTheBox) {
    test::ScopedCapture log;
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    // No simulator listens on COM9, so opening the port fails.
    worker.send(worker::DownloadClients{"COM9"});
    EXPECT_EQ(finished(1),
              (std::vector<std::string>{"SetAutos 0 packages 0 autos", "ClientsDownloaded 0 false",
                                        "ScanPorts", "box warning|Warning|Scan first"}));
    const auto errors = log->messages("tvk310_exporter", spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Failed to open port COM9! ")) << errors[0];
    // A port that does not open is an ordinary failure and writes no crash file.
    EXPECT_EQ(crash_files(), 0u);
}

TEST_F(WorkerTest, ScanDuringADownloadSpoilsNeither) {
    const sim::Packages packages = sim::default_packages();
    sim::Behaviour slow;
    // 256-byte chunks with 10 ms pauses keep the download running long enough for the scan to
    // arrive during it.
    slow.chunk_size = 256;
    slow.pause = 10ms;
    sim::SimulatedTester tester(ports(), "COM3", packages, slow);
    test::LinkEvents link;
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    testing::internal::CaptureStderr();
    worker.send(worker::DownloadClients{"COM3"});
    // The download holds the line once it has asked the tester.
    for (int i = 0; i < 2000 && tester.commands().empty(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(tester.commands().empty()) << "the download never asked";
    worker.send(worker::ScanPorts{});
    auto events = finished(2);
    testing::internal::GetCapturedStderr();
    // The scan waited once for the download's session on the line.
    EXPECT_EQ(link.sessions_waiting(), 1u) << "the scan did not wait for the download's session";

    // The scan waits for the download's session on the line, then finds the tester.
    ASSERT_EQ(events.size(), 3u) << fmt::format("{}", fmt::join(events, "\n"));
    EXPECT_TRUE(
        events[0].starts_with(fmt::format("SetAutos {} packages", packages.test_results.size())))
        << events[0];
    EXPECT_EQ(events[1], "ClientsDownloaded 1 true");
    EXPECT_EQ(events[2], DEFAULT_TESTER);
}

TEST_F(WorkerTest, ScanFindingNoTesterAnswersAnEmptyList) {
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    worker.send(worker::ScanPorts{});
    // No simulated tester exists here, so the list is empty.
    EXPECT_EQ(finished(1), std::vector<std::string>{"PortsFound"});
}

// A tester still sending an earlier reply (the program ended during a download) is not asked:
// the scan's answer names its port as busy, for the root's box.
TEST_F(WorkerTest, ScanAnswersTheBusyPortsBesideTheTesters) {
    sim::Behaviour busy;
    busy.keep_sending = true;
    busy.flood = true;
    busy.flood_text = "{\"Package\":{\"checkSum\":0,\"package\":[\r\n";
    busy.pause = 5ms;
    sim::SimulatedTester tester(ports(), "COM3", sim::default_packages(), busy);
    // Sets the tester sending before the scan starts.
    ASSERT_TRUE(sim::ask_and_quit(tester, communication::uart::EXPORT_TEST_RESULT_COMMAND, 500));
    ClientWorker worker(timeline_.sender(), timeline_.counted(tester_jobs()));
    worker.send(worker::ScanPorts{});
    // The port is only reported busy; no tester is listed.
    EXPECT_EQ(finished(1), std::vector<std::string>{"PortsFound busy COM3"});
}

// Stand-in jobs: a download that fails at once (so its task ends in the box), and a scan that
// counts its runs and may be made to wait.
struct FakeJobs {
    // Counted before any hold, so a scan that is held still counts.
    std::atomic<int> scans{0};
    std::mutex mutex;
    std::condition_variable cv;
    bool hold_scans = false;

    WorkerJobs jobs() {
        WorkerJobs j;
        j.scan = [this]() -> std::expected<communication::uart::ScanResult, std::string> {
            ++scans;
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return !hold_scans; });
            // Always one tester, "T - 1" on COM1.
            return communication::uart::ScanResult{{{"T - 1", "COM1"}}};
        };
        j.download = [](const std::string& port)
            -> std::expected<download::Download, download::DownloadFailure> {
            // Fails at once as NotOpened, which ends the task in the "Scan first" box.
            return std::unexpected(
                download::DownloadFailure{download::DownloadFailure::Kind::NotOpened,
                                          "Failed to open port " + port + "! gone"});
        };
        return j;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            hold_scans = false;
        }
        cv.notify_all();
    }
};

TEST_F(WorkerTest, WithEightBoxesOpenFurtherRequestsAreTakenAtOnce) {
    FakeJobs fake;
    ClientWorker worker(timeline_.sender(), timeline_.counted(fake.jobs()));
    // Held boxes block the pool thread that raised them.
    timeline_.hold_boxes();
    for (int i = 0; i < 8; ++i) worker.send(worker::DownloadClients{fmt::format("COM{}", i + 1)});
    // Eight downloads, each ending in a held box.
    ASSERT_TRUE(timeline_.wait_open_boxes(8)) << "every pool thread should hold a box";

    // More requests than the queue holds: none may wait for a pool thread.
    std::atomic<int> sent{0};
    // Sends from another thread, so a blocked send cannot hang the test body.
    std::jthread main_thread([&] {
        for (int i = 0; i < 2 * static_cast<int>(ClientWorker::QUEUE_CAPACITY); ++i) {
            worker.send(worker::ScanPorts{});
            ++sent;
        }
    });
    // The wait and the check take 2 × QUEUE_CAPACITY to be 20.
    for (int i = 0; i < 100 && sent < 20; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sent.load(), 20) << "send waited while the pool threads held boxes";
    // No pool thread is free, so no scan has run yet.
    EXPECT_EQ(fake.scans.load(), 0);

    timeline_.release_boxes();  // also unblocks the sends if the check above failed
    main_thread.join();
    // 8 download tasks plus 20 scans.
    const auto events = finished(8 + 20);
    std::size_t found = 0;
    // Each scan gives one line naming the fake tester.
    for (const auto& e : events) found += e == "PortsFound [T - 1|COM1]";
    EXPECT_EQ(found, 20u);
    EXPECT_EQ(fake.scans.load(), 20);
}

TEST_F(WorkerTest, ThrowingTaskWritesOneCrashFileAndStillAnswers) {
    struct Case {
        const char* name;
        WorkerMsg request;
        std::vector<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"scan", worker::ScanPorts{}, {"PortsFound"}},
        {"download",
         worker::DownloadClients{"COM3"},
         {"SetAutos 0 packages 0 autos", "ClientsDownloaded 0 false", "ScanPorts",
          "box warning|Warning|Scan first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline timeline;
        platform::set_message_box_handler(
            [&](platform::BoxKind kind, const std::string& title, const std::string& text) {
                timeline.show_box(kind, title, text);
            });
        fs::remove_all(logs());
        // Shared by both jobs, so only the first call of the case throws.
        std::atomic<int> calls{0};
        WorkerJobs jobs;
        jobs.scan = [&]() -> std::expected<communication::uart::ScanResult, std::string> {
            // Even after the throw the task answers as a failure, as the answer list shows, and
            // one crash file is written.
            if (calls++ == 0) throw std::runtime_error("scan broke");
            return communication::uart::ScanResult{};
        };
        jobs.download = [&](const std::string&)
            -> std::expected<download::Download, download::DownloadFailure> {
            if (calls++ == 0) throw std::runtime_error("download broke");
            return download::Download{};
        };
        ClientWorker worker(timeline.sender(), timeline.counted(jobs));
        // Through the case's own handler; fixture's TearDown later restores the handler saved in
        // SetUp.
        worker.send(c.request);
        ASSERT_TRUE(timeline.wait_events(c.answer.size()));
        ASSERT_TRUE(timeline.wait_ended(1));
        EXPECT_EQ(timeline.events(), c.answer);
        EXPECT_EQ(crash_files(), 1u);

        // The next request runs normally.
        const std::size_t before = timeline.events().size();
        worker.send(c.request);
        ASSERT_TRUE(timeline.wait_events(before + 1));
        ASSERT_TRUE(timeline.wait_ended(2));
        const auto events = timeline.events();
        const std::vector<std::string> next(events.begin() + before, events.end());
        if (std::holds_alternative<worker::ScanPorts>(c.request))
            EXPECT_EQ(next, std::vector<std::string>{"PortsFound"});
        else
            EXPECT_EQ(next, (std::vector<std::string>{"SetAutos 0 packages 0 autos",
                                                      "ClientsDownloaded 0 true"}));
        // The second run adds no crash file.
        EXPECT_EQ(crash_files(), 1u);
    }
}

TEST_F(WorkerTest, GoneRootEndsThatTaskOnlyWithoutACrashFile) {
    test::ScopedCapture log;
    FakeJobs fake;
    ClientWorker worker(timeline_.sender(), timeline_.counted(fake.jobs()));
    // Every reply fails from now on, so the download ends at its first.
    timeline_.root_gone_ = true;
    worker.send(worker::DownloadClients{"COM3"});
    ASSERT_TRUE(timeline_.wait_ended(1));
    EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::warn),
              std::vector<std::string>{"Receiver was dropped!"});
    // The first reply failed: nothing further was sent and no box was raised.
    EXPECT_TRUE(timeline_.events().empty());

    timeline_.root_gone_ = false;
    // With sending restored the next task runs normally; finished(2) counts both tasks.
    worker.send(worker::ScanPorts{});
    EXPECT_EQ(finished(2), std::vector<std::string>{"PortsFound [T - 1|COM1]"});
    // A dropped receiver ends the task without a crash file.
    EXPECT_EQ(crash_files(), 0u);
}

TEST_F(WorkerTest, ShutdownDropsWaitingRequestsAndJoinsRunningOnes) {
    FakeJobs fake;
    // The first scans to start wait inside the job, so their pool threads stay busy.
    fake.hold_scans = true;
    // Not wrapped in counted, so the scan counter is the only sign of progress.
    auto worker = std::make_unique<ClientWorker>(timeline_.sender(), fake.jobs());
    // Five more requests than threads, so five wait in the queue.
    for (std::size_t i = 0; i < ClientWorker::THREADS + 5; ++i) worker->send(worker::ScanPorts{});
    for (int i = 0; i < 200 && fake.scans < 8; ++i) std::this_thread::sleep_for(10ms);
    // Eight scans started, one per pool thread.
    ASSERT_EQ(fake.scans.load(), 8);

    std::atomic<bool> gone{false};
    std::jthread closing([&] {
        // Destroying the worker in another thread lets the test see whether it blocks.
        worker.reset();
        gone = true;
    });
    std::this_thread::sleep_for(200ms);
    // Still blocked while the running scans are held.
    EXPECT_FALSE(gone.load()) << "running tasks must be joined";
    fake.release();
    closing.join();
    // Still eight: the five queued requests were dropped, not run.
    EXPECT_EQ(fake.scans.load(), 8) << "requests not yet started must not start at shutdown";
    // Each of the eight held scans still answered once released.
    EXPECT_EQ(timeline_.events().size(), 8u);
    EXPECT_EQ(crash_files(), 0u);
}

// The way the root will take the replies: its own message type, through its component sender.
struct Answers {
    using Msg = std::variant<SetAutos, ClientsDownloaded, ScanPorts, PortsFound, DownloadFailed>;
    std::vector<std::size_t> kinds;  // the alternative each message arrived as
};

TEST_F(WorkerTest, RepliesReachAComponentQueueAsItsOwnMessagesInOrder) {
    Answers answers;
    FakeJobs fake;
    auto receiver = std::make_unique<component::Receiver<Answers::Msg>>(
        [&](Answers::Msg&& m) { answers.kinds.push_back(m.index()); });
    {
        // reply_to turns the component's sender into the worker's reply sender.
        ClientWorker worker(reply_to(receiver->sender()), fake.jobs());
        worker.send(worker::DownloadClients{"COM3"});
        worker.send(worker::ScanPorts{});
        // Iterates the default GLib context on this thread so the receiver's callback runs; gives
        // up after about 500 passes of 5 ms.
        for (int i = 0; i < 500 && answers.kinds.size() < 4; ++i) {
            g_main_context_iteration(nullptr, FALSE);
            std::this_thread::sleep_for(5ms);
        }
        // The failed download's SetAutos, ClientsDownloaded and ScanPorts, plus the scan's
        // PortsFound.
        ASSERT_EQ(answers.kinds.size(), 4u);
        // The download's three replies keep their order; the scan's may come anywhere.
        std::vector<std::size_t> download;
        for (auto k : answers.kinds)
            if (k != 3) download.push_back(k);
        EXPECT_EQ(download, (std::vector<std::size_t>{0, 1, 2}));
        EXPECT_EQ(std::count(answers.kinds.begin(), answers.kinds.end(), 3u), 1);

        // Once the queue is gone a reply fails and only that task ends.
        receiver.reset();
        test::ScopedCapture log;
        worker.send(worker::ScanPorts{});
        // Polls for up to two seconds until the warning appears.
        for (int i = 0; i < 100 && log->messages("tvk310_exporter", spdlog::level::warn).empty();
             ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(log->messages("tvk310_exporter", spdlog::level::warn),
                  std::vector<std::string>{"Receiver was dropped!"});
    }
    // Neither the dropped receiver nor the earlier tasks wrote a crash file.
    EXPECT_EQ(crash_files(), 0u);
}

}  // namespace
}  // namespace tvk310_exporter::app
