#include "crash/crash.hpp"

#include <cxxabi.h>
// The handlers themselves are POSIX here; crash_windows.cpp has those of Windows.
#if !defined(_WIN32)
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "ron/ron.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::crash {
namespace {

constexpr std::string_view SAVE_FAILED = "Failed to save logs!\n";

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

#if !defined(_WIN32)
std::string current_backtrace() {
    std::array<void*, 64> frames{};
    int n = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    std::unique_ptr<char*, void (*)(void*)> names(::backtrace_symbols(frames.data(), n), std::free);
    std::string out;
    for (int i = 0; names && i < n; ++i) out += fmt::format("        {}\n", names.get()[i]);
    return out;
}
#endif

std::int64_t epoch_ms_now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

#if !defined(_WIN32)
// --- what the handlers need, fixed at installation ---------------------------------------------

std::filesystem::path& logs_folder() {
    static std::filesystem::path folder;
    return folder;
}
// The same folder for the signal handler, which may not allocate.
char g_logs_folder[4096];

void on_terminate() {
    FailureReport report;
    if (auto error = std::current_exception()) {
        report = report_exception(error, "uncaught exception");
    } else {
        report.kind = "terminate without an exception";
    }
    // Thrown exceptions that nobody catches reach here before the stack unwinds, so the frames
    // still show where it was thrown.
    report.backtrace = current_backtrace();
    if (!write_crash_file(logs_folder(), epoch_ms_now(), report))
        (void)!::write(STDERR_FILENO, SAVE_FAILED.data(), SAVE_FAILED.size());
    // The end the process would have had, without a second report from the abort signal.
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Async-signal-safe text building into a fixed buffer.
struct Buf {
    char data[4096];
    std::size_t len = 0;
    void add(const char* s) {
        while (*s && len < sizeof data) data[len++] = *s++;
    }
    void add_unsigned(unsigned long long v, unsigned base = 10) {
        char tmp[32];
        int n = 0;
        do {
            tmp[n++] = "0123456789abcdef"[v % base];
            v /= base;
        } while (v != 0);
        if (base == 16) add("0x");
        while (n > 0 && len < sizeof data) data[len++] = tmp[--n];
    }
};

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (abort)";
        default:
            return "fatal signal";
    }
}

constexpr std::array FATAL_SIGNALS{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// mkdir of `folder` and each of its parents, outcomes ignored; async-signal-safe.
void make_folders(const char* folder) {
    char prefix[sizeof g_logs_folder];
    std::size_t n = 0;
    for (; folder[n] != '\0' && n + 1 < sizeof prefix; ++n) {
        if (folder[n] == '/' && n > 0) {
            prefix[n] = '\0';
            ::mkdir(prefix, 0755);
        }
        prefix[n] = folder[n];
    }
    prefix[n] = '\0';
    ::mkdir(prefix, 0755);
}

void on_signal(int sig, siginfo_t* info, void* context) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                            static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    make_folders(g_logs_folder);
    Buf path;
    path.add(g_logs_folder);
    path.add("/crash_");
    path.add_unsigned(ms);
    path.add(".log");
    path.data[path.len < sizeof path.data ? path.len : sizeof path.data - 1] = '\0';

    Buf text;
    text.add("FailureReport {\n    kind: \"fatal signal\",\n    message: \"");
    text.add(signal_name(sig));
    text.add("\",\n    signal: ");
    text.add_unsigned(static_cast<unsigned>(sig));
    text.add(",\n    fault_address: ");
    text.add_unsigned(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
#if defined(__x86_64__)
    if (context != nullptr) {
        auto* uc = static_cast<ucontext_t*>(context);
        text.add(",\n    location: program counter ");
        text.add_unsigned(static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]), 16);
    }
#else
    (void)context;
#endif
    text.add(",\n    backtrace:\n");
    int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        (void)!::write(STDERR_FILENO, SAVE_FAILED.data(), SAVE_FAILED.size());
    } else {
        (void)!::write(fd, text.data, text.len);
        void* frames[64];
        int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
        (void)!::write(fd, "}\n", 2);
        ::close(fd);
    }
    // SA_RESETHAND put the default action back: the signal ends the process once we return
    // (a fault re-executes, a raised signal is delivered again).
    ::raise(sig);
}
#endif

}  // namespace

void fail(const std::string& message, std::source_location where) { throw Failure(message, where); }

FailureReport report_exception(std::exception_ptr error, std::string kind) {
    FailureReport report;
    report.kind = std::move(kind);
    try {
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        report.message = f.what();
        report.place = SourcePlace{f.where().file_name(), f.where().line(), f.where().column()};
    } catch (const std::exception& e) {
        report.message = fmt::format("{}: {}", demangle(typeid(e).name()), e.what());
    } catch (...) {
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
    std::filesystem::create_directories(folder, ec);  // usually there already
    auto path = folder / fmt::format("crash_{}.log", epoch_ms);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << render(report);
    out.close();
    if (!out) return std::unexpected(std::string(SAVE_FAILED.substr(0, SAVE_FAILED.size() - 1)));
    return path;
}

void save_crash_log(const FailureReport& report) {
    std::filesystem::path folder;
    try {
        folder = state::APP_DATA_DIR() / "logs";
    } catch (const std::exception&) {
        folder.clear();
    }
    if (folder.empty() || !write_crash_file(folder, epoch_ms_now(), report))
        std::fputs(SAVE_FAILED.data(), stderr);
}

#if !defined(_WIN32)
void install_crash_handler(const std::filesystem::path& folder) {
    logs_folder() = folder;
    std::snprintf(g_logs_folder, sizeof g_logs_folder, "%s", folder.c_str());
    std::set_terminate(on_terminate);

    // backtrace() loads libgcc on first use, which is not safe inside a signal handler.
    void* warm[1];
    ::backtrace(warm, 1);

    // An own stack, so that a stack overflow on the main thread can still be reported.
    static std::array<char, 64 * 1024> alt_stack;
    stack_t ss{};
    ss.ss_sp = alt_stack.data();
    ss.ss_size = alt_stack.size();
    ::sigaltstack(&ss, nullptr);

    struct sigaction action {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : FATAL_SIGNALS) ::sigaction(sig, &action, nullptr);
}
#endif

}  // namespace tvk310_exporter::crash
