#include "app/worker.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <utility>

#include "app/theme.hpp"
#include "communication/uart.hpp"
#include "component/component.hpp"
#include "crash/crash.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::app {
namespace {

constexpr auto& logger = log::of<log::target::ROOT>;

// The root's receiving end is gone: the task ends, quietly (this is how shutdown looks).
struct RootGone {};

void reply(const ReplySender& root, WorkerReply message) {
    if (!root(std::move(message))) throw RootGone{};
}

// The exception being handled goes into a crash file; the task goes on to answer.
void record_task_failure() {
    crash::FailureReport report =
        crash::report_exception(std::current_exception(), "exception in a task");
    logger()->error("{}: {}", report.kind, report.message);
    crash::save_crash_log(report);
}

// What an empty download gives, a fresh scan, and the box; the task stays until it is closed.
void failure_sequence(const ReplySender& root) {
    reply(root, SetAutos{});
    reply(root, ClientsDownloaded{{}, false});
    reply(root, ScanPorts{});
    show_warning(lang::tr("SCAN_REQUIRED"));
}

void scan_task(const WorkerJobs& jobs, const ReplySender& root) {
    PortsFound found;
    try {
        if (auto scanned = jobs.scan())
            found = std::move(*scanned);
        else
            logger()->error("{}", scanned.error());
    } catch (...) {
        record_task_failure();
    }
    // Always an answer: the client header waits for it to offer its search again.
    reply(root, std::move(found));
}

void download_task(const WorkerJobs& jobs, const ReplySender& root, const std::string& port) {
    std::expected<download::Download, download::DownloadFailure> download;
    try {
        download = jobs.download(port);
    } catch (...) {
        record_task_failure();
        failure_sequence(root);
        return;
    }
    if (download) {
        reply(root, SetAutos{std::move(download->autos)});
        reply(root, ClientsDownloaded{std::move(download->clients), true});
        return;
    }
    const download::DownloadFailure& failure = download.error();
    logger()->error("{}", failure.message);
    using Kind = download::DownloadFailure::Kind;
    if (failure.kind == Kind::NotOpened) {
        failure_sequence(root);
        return;
    }
    // The lists of the last good download stay.
    reply(root, DownloadFailed{});
    reply(root, ScanPorts{});
    if (failure.kind == Kind::NotWritten) show_warning(lang::tr("ERROR") + "\n" + failure.message);
}

// The task boundary: nothing a task throws leaves it.
void run_request(const WorkerJobs& jobs, const ReplySender& root, const WorkerMsg& request) {
    try {
        if (std::holds_alternative<worker::ScanPorts>(request)) {
            scan_task(jobs, root);
        } else {
            download_task(jobs, root, std::get<worker::DownloadClients>(request).port);
        }
    } catch (const RootGone&) {
        logger()->warn("{}", component::RECEIVER_DROPPED);
    } catch (...) {
        record_task_failure();
    }
}

}  // namespace

// A fixed set of threads running queued tasks in order of arrival.
class ClientWorker::Pool {
  public:
    explicit Pool(std::size_t threads) {
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
    }
    // Running tasks are waited for.
    ~Pool() {
        stop();
        threads_.clear();
    }

    // Tasks not started are dropped, later ones refused; threads end after their current task.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            tasks_.clear();
        }
        ready_.notify_all();
    }

    // Never waits: a task without a free thread waits in the pool's own list.
    void spawn(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            tasks_.push_back(std::move(task));
        }
        ready_.notify_one();
    }

  private:
    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
                if (stopping_) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

WorkerJobs tester_jobs() {
    WorkerJobs jobs;
    jobs.scan = []() -> std::expected<communication::uart::ScanResult, std::string> {
        return communication::uart::scan_ports();
    };
    jobs.download = [](const std::string& port) { return download::download_from_tester(port); };
    return jobs;
}

ClientWorker::ClientWorker(ReplySender root, WorkerJobs jobs)
    : jobs_(std::move(jobs)), pool_(std::make_unique<Pool>(THREADS)) {
    receive_loop_ = std::jthread([this, root = std::move(root)] {
        while (auto request = requests_.receive()) {
            pool_->spawn([this, root, request = std::move(*request)] {
                run_request(jobs_, root, request);
                if (jobs_.ended) jobs_.ended();
            });
        }
    });
}

ClientWorker::~ClientWorker() {
    // Nothing new starts from here on: a download begun now would hold the exit up to its time-out.
    pool_->stop();
    requests_.close();
    receive_loop_.join();
    pool_.reset();
}

void ClientWorker::send(WorkerMsg request) {
    // Fails only once the destructor has begun.
    (void)requests_.send(std::move(request));
}

}  // namespace tvk310_exporter::app
