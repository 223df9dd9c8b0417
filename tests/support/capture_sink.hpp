#pragma once
// A log sink for tests: attach it to every module logger, read back what was logged.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "log/log.hpp"

namespace tvk310_exporter::test {

struct LogEvent {
    std::string target;
    spdlog::level::level_enum level;
    std::string message;
};

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogEvent> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The messages logged for `target` at `level`, in order.
    std::vector<std::string> messages(const std::string& target, spdlog::level::level_enum level) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.target == target && e.level == level) out.push_back(e.message);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        events_.push_back({std::string(msg.logger_name.data(), msg.logger_name.size()), msg.level,
                           std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    std::vector<LogEvent> events_;
};

// Attaches a capture sink for the lifetime of the object, at trace level.
class ScopedCapture {
  public:
    ScopedCapture() : sink_(std::make_shared<CaptureSink>()), previous_(log::level()) {
        log::add_sink(sink_);
        log::set_level(spdlog::level::trace);
    }
    ~ScopedCapture() {
        log::remove_sink(sink_);
        log::set_level(previous_);
    }
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

  private:
    std::shared_ptr<CaptureSink> sink_;
    spdlog::level::level_enum previous_;
};

}  // namespace tvk310_exporter::test
