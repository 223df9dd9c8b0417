/*
 * Sends formatted log events to a file opened for appending, through a bounded queue that a thread
 * of its own drains. QueuedSink formats each event and pushes the line into a LineWriter. The
 * writer thread swaps the whole queue out under the mutex, writes that batch without holding it,
 * then flushes. LogFileGuard owns the sink, the writer and the file and releases them in that
 * order: it detaches the sink, lets the writer drain and join, then closes the file.
 */
#include "log/log_file.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>

#include "log/log.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::log {

LineWriter::LineWriter(Output output, Flush flush, std::size_t capacity)
    : output_(std::move(output)),
      flush_(std::move(flush)),
      capacity_(capacity),
      thread_([this] { run(); }) {}

LineWriter::~LineWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // run returns only once the queue is empty, so lines pushed before stopping_ was set are
    // written before join returns.
    thread_.join();
}

bool LineWriter::push(std::string line) {
    {
        std::lock_guard lock(mutex_);
        // taken_ counts against the bound too. With capacity 3, two lines of a batch not yet
        // written and one queued line, the next push is dropped. Pushes made while stopping are
        // also dropped.
        if (stopping_ || queue_.size() + taken_.load() >= capacity_) {
            ++dropped_;
            return false;
        }
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
    return true;
}

std::size_t LineWriter::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void LineWriter::run() {
    std::deque<std::string> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // The wait predicate held, so an empty queue here means stopping_ is set.
            if (queue_.empty()) return;  // stopping, and everything is written
            batch.swap(queue_);
            taken_.store(batch.size());
        }
        for (const auto& line : batch) {
            // Decremented before each write, so a line frees its slot as its output begins.
            taken_.fetch_sub(1);
            output_(line);
        }
        batch.clear();
        // One flush per batch rather than one per line.
        if (flush_) flush_();
    }
}

QueuedSink::QueuedSink(std::shared_ptr<LineWriter> writer) : writer_(std::move(writer)) {
    set_formatter(std::make_unique<spdlog::pattern_formatter>(std::string(LOG_PATTERN),
                                                              spdlog::pattern_time_type::utc));
}

void QueuedSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    std::string line(formatted.data(), formatted.size());
    // A message may carry bytes from outside (a device, a file); the file stays UTF-8.
    if (!text::is_valid_utf8(line)) line = text::decode_utf8_lossy(line);
    writer_->push(std::move(line));
}

LogFileGuard::LogFileGuard(std::shared_ptr<QueuedSink> sink, std::shared_ptr<LineWriter> writer,
                           std::FILE* file)
    : sink_(std::move(sink)), writer_(std::move(writer)), file_(file) {}

LogFileGuard::LogFileGuard(LogFileGuard&& other) noexcept
    : sink_(std::move(other.sink_)),
      writer_(std::move(other.writer_)),
      file_(std::exchange(other.file_, nullptr)) {}

LogFileGuard::~LogFileGuard() {
    // Detached first, so later events no longer reach the writer.
    if (sink_) log::remove_sink(sink_);
    sink_.reset();
    writer_.reset();  // the last owner: writes out the queue and joins the thread
    // Closed only after the writer thread has ended, because its callbacks write to this FILE.
    if (file_) std::fclose(file_);
}

std::expected<LogFileGuard, std::string> install_log_file(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return std::unexpected(
            fmt::format("Cannot create {}: {}", path.parent_path().string(), ec.message()));
#ifdef _WIN32
    std::FILE* file = ::_wfopen(path.c_str(), L"ab");  // the path's own UTF-16, as read_file does
#else
    std::FILE* file = std::fopen(path.c_str(), "ab");
#endif
    if (file == nullptr)
        return std::unexpected(
            fmt::format("Cannot open {}: {}", path.string(), std::strerror(errno)));
    // Both callbacks capture the raw FILE*. It stays open until the guard has released the writer.
    auto writer = std::make_shared<LineWriter>(
        [file](std::string_view line) { std::fwrite(line.data(), 1, line.size(), file); },
        [file] { std::fflush(file); });
    auto sink = std::make_shared<QueuedSink>(writer);
    log::add_sink(sink);
    // Raises every logger, existing and future, to debug level once the file is attached.
    log::set_level(spdlog::level::debug);
    return LogFileGuard(std::move(sink), std::move(writer), file);
}

}  // namespace tvk310_exporter::log
