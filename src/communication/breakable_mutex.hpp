#pragma once
// A lock that is left broken when its holder fails: if an exception unwinds through a guard, the
// mutex is marked, and every later attempt to take it fails (leaving it free). Nothing clears
// the mark; what was guarded may be half-changed, so nobody should trust it again.
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace tvk310_exporter::communication {

class BreakableMutex {
  public:
    class Guard {
      public:
        Guard(Guard&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)), uncaught_(other.uncaught_) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (owner_ == nullptr) return;
            if (std::uncaught_exceptions() > uncaught_) owner_->broken_.store(true);
            owner_->mutex_.unlock();
        }

      private:
        friend class BreakableMutex;
        explicit Guard(BreakableMutex* owner)
            : owner_(owner), uncaught_(std::uncaught_exceptions()) {}
        BreakableMutex* owner_;
        int uncaught_;
    };

    // Waits for the lock; nothing when it is broken.
    std::optional<Guard> lock() {
        mutex_.lock();
        if (broken_.load()) {
            mutex_.unlock();
            return std::nullopt;
        }
        return Guard(this);
    }

    bool is_broken() const { return broken_.load(); }

  private:
    std::mutex mutex_;
    std::atomic<bool> broken_{false};
};

}  // namespace tvk310_exporter::communication
