#pragma once
// The handler for fatal failures: an uncaught exception or a fatal signal writes
// "crash_<epoch ms>.log" into the folder "logs" of the data folder, then the process ends as it
// would without the handler.
#include <cstdint>
#include <exception>
#include <expected>
#include <filesystem>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace tvk310_exporter::crash {

// An exception that knows where it was raised; `fail` throws one.
class Failure : public std::runtime_error {
  public:
    Failure(const std::string& message, std::source_location where)
        : std::runtime_error(message), where_(where) {}
    const std::source_location& where() const { return where_; }

  private:
    std::source_location where_;
};

[[noreturn]] void fail(const std::string& message,
                       std::source_location where = std::source_location::current());

struct SourcePlace {
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// What the crash file tells.
struct FailureReport {
    std::string kind;     // "uncaught exception", "exception in a task", ...
    std::string message;  // the exception's text
    std::optional<SourcePlace> place;
    std::string backtrace;  // frames at the moment of the failure, one a line; may be empty
};

// A report of the exception `error` (a Failure gives its place; any other type its name).
FailureReport report_exception(std::exception_ptr error, std::string kind);

// The pretty, multi-line rendering written into the crash file.
std::string render(const FailureReport& report);

// "crash_<epoch_ms>.log" in `folder` (created with its parents), replacing a file of that name.
// Returns the path written.
std::expected<std::filesystem::path, std::string> write_crash_file(
    const std::filesystem::path& folder, std::int64_t epoch_ms, const FailureReport& report);

// Writes the report into the logs folder of the data folder at the current time. When that fails,
// "Failed to save logs!" goes to the standard error stream and nothing else happens.
void save_crash_log(const FailureReport& report);

// Installs the handlers for an uncaught exception and for SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT, writing into `logs_folder`. The signal handler only makes async-signal-safe calls; the
// folder's path is fixed here for it.
void install_crash_handler(const std::filesystem::path& logs_folder);

}  // namespace tvk310_exporter::crash
