/*
 * Writes crash files for failures that reach std::terminate, and for reports handed in by callers.
 * install_crash_handler must run first: it stores the folder that on_terminate reads (empty until
 * then) and installs both handlers. report_exception turns an exception_ptr into a FailureReport,
 * render prints it as a block of text with its strings quoted by ron::write_string, and
 * write_crash_file writes that under a name stamped in milliseconds. save_crash_log finds the
 * folder itself from the app data folder.
 */
#include "crash/crash.hpp"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "crash/handlers.hpp"
#include "ron/ron.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::crash {
namespace {

using detail::SAVE_FAILED;

// The unique_ptr frees the buffer with std::free; when demangling fails, the mangled name is
// returned.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Wall-clock milliseconds; two reports in the same millisecond share a name, and the later one
// replaces the earlier.
std::int64_t epoch_ms_now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path& logs_folder() {
    static std::filesystem::path folder;
    return folder;
}

void on_terminate() {
    FailureReport report;
    // The pointer is null when terminate is reached with no active exception.
    if (auto error = std::current_exception()) {
        report = report_exception(error, "uncaught exception");
    } else {
        report.kind = "terminate without an exception";
    }
    // Thrown exceptions that nobody catches reach here before the stack unwinds, so the frames
    // still show where it was thrown.
    report.backtrace = detail::current_backtrace();
    if (!write_crash_file(logs_folder(), epoch_ms_now(), report))
        std::fputs(SAVE_FAILED.data(), stderr);
    // Resets SIGABRT to its default first, so the fault handler does not write a second report for
    // the abort.
    detail::before_abort();
    std::abort();
}

}  // namespace

void fail(const std::string& message, std::source_location where) { throw Failure(message, where); }

FailureReport report_exception(std::exception_ptr error, std::string kind) {
    FailureReport report;
    report.kind = std::move(kind);
    try {
        // Rethrowing is the only way to catch the exception by its dynamic type.
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        report.message = f.what();
        report.place = SourcePlace{f.where().file_name(), f.where().line(), f.where().column()};
    } catch (const std::exception& e) {
        report.message = fmt::format("{}: {}", demangle(typeid(e).name()), e.what());
    } catch (...) {
        // For a type that is not a std::exception, only its name can be reported.
        auto* type = abi::__cxa_current_exception_type();
        report.message =
            fmt::format("exception of type {}", type ? demangle(type->name()) : "unknown");
    }
    return report;
}

std::string render(const FailureReport& report) {
    std::string out = "FailureReport {\n";
    out += fmt::format("    kind: {},\n", ron::write_string(report.kind));
    out += fmt::format("    message: {},\n", ron::write_string(report.message));
    if (report.place) {
        out += fmt::format(
            "    location: Location {{\n        file: {},\n        line: {},\n        column: "
            "{},\n    }},\n",
            ron::write_string(report.place->file), report.place->line, report.place->column);
    } else {
        out += "    location: unknown,\n";
    }
    if (!report.backtrace.empty()) out += "    backtrace:\n" + report.backtrace;
    out += "}\n";
    return out;
}

std::expected<std::filesystem::path, std::string> write_crash_file(
    const std::filesystem::path& folder, std::int64_t epoch_ms, const FailureReport& report) {
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up as a failed stream below.
    std::filesystem::create_directories(folder, ec);  // usually there already
    auto path = folder / fmt::format("crash_{}.log", epoch_ms);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << render(report);
    out.close();
    // The stream is checked after close, so failures while flushing also count. The error text is
    // SAVE_FAILED without its last character.
    if (!out) return std::unexpected(std::string(SAVE_FAILED.substr(0, SAVE_FAILED.size() - 1)));
    return path;
}

void save_crash_log(const FailureReport& report) {
    std::filesystem::path folder;
    try {
        // If the data folder cannot be resolved, the folder stays empty and the failure message is
        // printed instead.
        folder = state::APP_DATA_DIR() / "logs";
    } catch (const std::exception&) {
        folder.clear();
    }
    if (folder.empty() || !write_crash_file(folder, epoch_ms_now(), report))
        std::fputs(SAVE_FAILED.data(), stderr);
}

void install_crash_handler(const std::filesystem::path& folder) {
    // The folder is set before the terminate handler is installed, so on_terminate never sees it
    // unset.
    logs_folder() = folder;
    std::set_terminate(on_terminate);
    detail::install_fault_handler(folder);
}

}  // namespace tvk310_exporter::crash
