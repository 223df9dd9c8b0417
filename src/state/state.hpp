#pragma once
// Process-wide state of the application shell. Each static is created at its first use, from any
// thread, exactly once, and lives until the process ends.
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tvk310_exporter::state {

// A value behind its own mutex. `lock()` gives access for as long as the returned guard lives.
template <class T>
class Guarded {
  public:
    class Access {
      public:
        Access(std::mutex& m, T& v) : lock_(m), value_(v) {}
        T& operator*() { return value_; }
        T* operator->() { return &value_; }

      private:
        std::unique_lock<std::mutex> lock_;
        T& value_;
    };

    Guarded() = default;
    explicit Guarded(T initial) : value_(std::move(initial)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    Access lock() { return Access(mutex_, value_); }
    // A copy taken under the lock.
    T get() {
        std::lock_guard g(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard g(mutex_);
        value_ = std::move(value);
    }

  private:
    std::mutex mutex_;
    T value_{};
};

// One tester found on a serial port.
struct QzSerialInfo {
    std::string name;  // display name: model name, " - ", serial number
    std::string path;  // port name ("COM" and a number)

    friend bool operator==(const QzSerialInfo&, const QzSerialInfo&) = default;
};

// QzSerialInfo { name: "...", path: "..." }
std::string debug_string(const QzSerialInfo& info);

// The per-user data folder: the platform's user data folder joined with "SW-TVK-310", created
// with its missing parents at first use. Every file of the program lives there, so when it
// cannot be created the program cannot go on: that throws std::runtime_error.
const std::filesystem::path& APP_DATA_DIR();

// "logo.jpg" in the data folder: the report logo the user chose, copied there.
std::filesystem::path stored_logo_path();

// A uniquely named directory in the system's temporary folder, created at its first successful
// use and never removed. A failure ("Unable to create a temporary directory.") is not kept: the
// next call tries again.
std::expected<std::filesystem::path, std::string> TEMP_DIR();

// The tester chosen for the download (none until one is chosen).
Guarded<std::optional<QzSerialInfo>>& SELECTED_SERIAL();

// The label of the client last double-clicked in the client list (empty at first).
Guarded<std::string>& SELECTED_CLIENT();

}  // namespace tvk310_exporter::state
