#pragma once
// The log file behind a non-blocking writer. spdlog keeps levels, targets and formatting; the
// lines go into a bounded queue that a thread of its own writes out. Logging never waits for the
// disk: while the queue is full, new lines are dropped.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <spdlog/sinks/base_sink.h>

namespace tvk310_exporter::log {

inline constexpr std::size_t LOG_QUEUE_LINES = 128'000;

// A bounded queue of lines and the thread that hands them to `output` in order.
class LineWriter {
  public:
    // Called on the writer thread with each line (line feed included), then `flush` once the
    // queue has run empty.
    using Output = std::function<void(std::string_view line)>;
    using Flush = std::function<void()>;

    LineWriter(Output output, Flush flush, std::size_t capacity = LOG_QUEUE_LINES);
    // Writes out what is still queued, then stops the thread.
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // False when the queue is full and the line was dropped.
    bool push(std::string line);
    std::size_t dropped() const;

  private:
    void run();

    Output output_;
    Flush flush_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    // Lines the writer has taken from the queue but not yet begun to write: they still count
    // against the bound. Written under `mutex_` by the writer, decremented without it.
    std::atomic<std::size_t> taken_{0};
    std::size_t dropped_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Formats each event as one line without colour codes and queues it; a line that is not UTF-8
// has each invalid sequence replaced by U+FFFD.
class QueuedSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit QueuedSink(std::shared_ptr<LineWriter> writer);

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

  private:
    std::shared_ptr<LineWriter> writer_;
};

// Time stamp (UTC, microseconds), level, target, message.
inline constexpr std::string_view LOG_PATTERN = "%Y-%m-%dT%H:%M:%S.%fZ %-7l %n: %v";

// Keeps the log file attached to every module logger; dropping it detaches the sink and writes
// out the queued lines.
class LogFileGuard {
  public:
    LogFileGuard(std::shared_ptr<QueuedSink> sink, std::shared_ptr<LineWriter> writer,
                 std::FILE* file);
    ~LogFileGuard();
    LogFileGuard(LogFileGuard&& other) noexcept;
    LogFileGuard& operator=(LogFileGuard&&) = delete;
    LogFileGuard(const LogFileGuard&) = delete;

  private:
    std::shared_ptr<QueuedSink> sink_;
    std::shared_ptr<LineWriter> writer_;
    std::FILE* file_;
};

// Opens `path` for appending (creating it and its folder), puts the writer in front of it and
// attaches it to the module loggers at debug level. Fails with the reason when the folder or the
// file cannot be made.
std::expected<LogFileGuard, std::string> install_log_file(const std::filesystem::path& path);

}  // namespace tvk310_exporter::log
