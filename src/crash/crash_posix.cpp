// The fault handler on POSIX: a handler of the fatal signals that writes the crash file with
// async-signal-safe calls alone. The rest of the crash handler is crash.cpp.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "crash/handlers.hpp"

namespace tvk310_exporter::crash {
namespace {

using detail::SAVE_FAILED;

// The logs folder for the signal handler, which may not allocate.
char g_logs_folder[4096];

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

}  // namespace

namespace detail {

std::string current_backtrace() {
    std::array<void*, 64> frames{};
    int n = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    std::unique_ptr<char*, void (*)(void*)> names(::backtrace_symbols(frames.data(), n), std::free);
    std::string out;
    for (int i = 0; names && i < n; ++i) out += fmt::format("        {}\n", names.get()[i]);
    return out;
}

void install_fault_handler(const std::filesystem::path& folder) {
    std::snprintf(g_logs_folder, sizeof g_logs_folder, "%s", folder.c_str());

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

// The abort signal's own report is left out.
void before_abort() { ::signal(SIGABRT, SIG_DFL); }

}  // namespace detail
}  // namespace tvk310_exporter::crash
