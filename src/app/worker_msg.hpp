#pragma once
// What the root and the background worker say to each other: the requests (`WorkerMsg`), the
// root's messages that carry the results back, and the interface the root's update sends to, so
// that tests can put a recording worker in its place.
#include <concepts>
#include <expected>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "communication/uart.hpp"
#include "component/component.hpp"
#include "models/autos.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::app {

// Messages of the root that the worker sends; the root's message type holds each of them.
struct ScanPorts {};  // a new port scan, after a failed download
// The search's own result: the testers in the order found, and the ports whose tester was
// still sending an earlier reply and was not asked.
using PortsFound = communication::uart::ScanResult;
struct SetAutos {
    std::vector<models::autos::PackageHolder> packages;
};
struct ClientsDownloaded {
    std::vector<std::string> clients;  // client package texts, in reply order
    bool success = false;
};
// A download that failed after its port opened: what the last good one gave stays.
struct DownloadFailed {};

using WorkerReply =
    std::variant<SetAutos, ClientsDownloaded, ScanPorts, PortsFound, DownloadFailed>;

// Carries one reply to the root; fails when the root's receiving end is gone.
using ReplySender = std::function<std::expected<void, component::SendError>(WorkerReply)>;

// Replies through a component sender whose message type holds every reply.
template <class Msg>
requires(std::constructible_from<Msg, SetAutos>&& std::constructible_from<Msg, ClientsDownloaded>&&
             std::constructible_from<Msg, ScanPorts>&& std::constructible_from<Msg, PortsFound>&&
                 std::constructible_from<Msg, DownloadFailed>) ReplySender
    reply_to(component::Sender<Msg> sender) {
    return [sender = std::move(sender)](WorkerReply reply) {
        return std::visit([&](auto&& m) { return sender.send(Msg(std::move(m))); },
                          std::move(reply));
    };
}

namespace worker {
struct ScanPorts {};
struct DownloadClients {
    std::string port;  // "COM3"
};
}  // namespace worker

using WorkerMsg = std::variant<worker::ScanPorts, worker::DownloadClients>;

// The root's update reaches the worker only through this.
class Worker {
  public:
    virtual ~Worker() = default;
    // Queues the request; may wait while the queue is full, never for the request itself.
    virtual void send(WorkerMsg request) = 0;
};

}  // namespace tvk310_exporter::app
