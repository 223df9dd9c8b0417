#pragma once
// The background worker: runs the port scan and the download away from the GTK main thread.
// Each request runs as a task of its own on a pool of 8 threads; requests wait in a queue of 10
// until a separate receive loop hands them to the pool. That loop never waits for a pool thread,
// so threads held by blocking serial work or by an open warning box never keep the queue from
// draining, and the main thread waits in `send` only while the loop itself cannot run.
//
// Results go back as the root's messages through the reply sender, in the order each task sends
// them: a scan answers PortsFound; a download SetAutos then ClientsDownloaded(true). A download
// whose port did not open answers SetAutos([]), ClientsDownloaded([], false), ScanPorts and then
// shows the SCAN_REQUIRED warning box. One that failed later keeps what the last good one gave:
// it answers DownloadFailed and ScanPorts, and shows no box of its own after the link's (a failed
// export), or the ERROR box with the reason (an intermediate file not written). A task that
// throws writes a crash file and still answers (PortsFound([]) or the first failure sequence); a
// reply the root can no longer receive ends that task only.
//
// Shutdown (the destructor): later requests are refused, requests not yet started are dropped,
// running tasks are joined. Release threads waiting for a box first (drop `GtkMessageBoxes`):
// after the main loop has ended nobody can close those boxes.
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_msg.hpp"
#include "component/channel.hpp"
#include "download/download.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::app {

// What the tasks run; the tester's by default, stand-ins in tests.
struct WorkerJobs {
    std::function<std::expected<communication::uart::ScanResult, std::string>()> scan;
    std::function<std::expected<download::Download, download::DownloadFailure>(
        const std::string& port)>
        download;
    // Unset in the program. Called on a task's thread once the task has ended (its last reply
    // sent, its box closed, or it threw), so that a test knows when nothing more can come of it.
    std::function<void()> ended;
};

// uart::scan_ports and download::download_from_tester.
WorkerJobs tester_jobs();

class ClientWorker final : public Worker {
  public:
    static constexpr std::size_t THREADS = 8;
    static constexpr std::size_t QUEUE_CAPACITY = 10;

    explicit ClientWorker(ReplySender root, WorkerJobs jobs = tester_jobs());
    ~ClientWorker() override;
    ClientWorker(const ClientWorker&) = delete;
    ClientWorker& operator=(const ClientWorker&) = delete;

    // Waits only while QUEUE_CAPACITY requests are queued.
    void send(WorkerMsg request) override;

  private:
    class Pool;

    const WorkerJobs jobs_;
    std::unique_ptr<Pool> pool_;
    component::Channel<WorkerMsg> requests_{QUEUE_CAPACITY};
    std::jthread receive_loop_;
};

}  // namespace tvk310_exporter::app
