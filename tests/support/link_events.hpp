#pragma once
// What the tester link tells of its steps while a LinkEvents lives: the sessions that waited for
// the line and the ports it cleared, with a wait for the first. A case checks what must not have
// happened once the other side is known to wait, instead of after a quiet while.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "communication/uart.hpp"

namespace tvk310_exporter::test {

class LinkEvents {
  public:
    LinkEvents() {
        communication::uart::set_link_hooks_for_testing({.session_waits =
                                                             [this] {
                                                                 std::lock_guard lock(mutex_);
                                                                 ++waiting_;
                                                                 changed_.notify_all();
                                                             },
                                                         .port_cleared =
                                                             [this](const std::string& opening) {
                                                                 std::lock_guard lock(mutex_);
                                                                 cleared_.push_back(opening);
                                                             }});
    }
    ~LinkEvents() { communication::uart::set_link_hooks_for_testing({}); }
    LinkEvents(const LinkEvents&) = delete;
    LinkEvents& operator=(const LinkEvents&) = delete;

    // Whether `sessions` sessions in all have begun to wait for the line within `limit`.
    bool wait_sessions_waiting(std::size_t sessions = 1,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return waiting_ >= sessions; });
    }
    std::size_t sessions_waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // The ports the link cleared, in order: the name of each one opened, "" for the held port
    // closed.
    std::vector<std::string> cleared() {
        std::lock_guard lock(mutex_);
        return cleared_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t waiting_ = 0;
    std::vector<std::string> cleared_;
};

}  // namespace tvk310_exporter::test
