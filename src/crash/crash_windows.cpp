// The fault handler on Windows: an unhandled exception filter in place of the signal handler,
// writing with the Win32 calls alone. The rest of the crash handler is crash.cpp.
#include <windows.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "crash/handlers.hpp"

namespace tvk310_exporter::crash {
namespace {

using detail::SAVE_FAILED;

// What GCC's unwinder raises for a C++ throw and its unwinding: they belong to the runtime's own
// filter, which lets an uncaught one reach std::terminate.
constexpr DWORD GCC_EXCEPTION_MASK = 0x00FFFFFF;
constexpr DWORD GCC_EXCEPTION_TAG = 0x00474343;  // "GCC" in the low three bytes

// The logs folder for the filter, fixed at installation so that it need not allocate for it.
wchar_t g_logs_folder[MAX_PATH + 1];
LPTOP_LEVEL_EXCEPTION_FILTER g_runtime_filter = nullptr;

std::int64_t epoch_ms(const FILETIME& time) {
    ULARGE_INTEGER t;
    t.LowPart = time.dwLowDateTime;
    t.HighPart = time.dwHighDateTime;
    constexpr std::uint64_t UNIX_EPOCH = 116444736000000000ULL;  // 1970 in 100 ns since 1601
    return static_cast<std::int64_t>((t.QuadPart - UNIX_EPOCH) / 10000ULL);
}

std::int64_t epoch_ms_now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return epoch_ms(now);
}

// "module.exe+0x1a2b" for each frame, one a line, into `out`; frames above `skip` are left out.
template <std::size_t N>
int backtrace_text(char (&out)[N], ULONG skip) {
    void* frames[62];
    USHORT n = CaptureStackBackTrace(skip, 62, frames, nullptr);
    int len = 0;
    for (USHORT i = 0; i < n && len < static_cast<int>(N) - 1; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        HMODULE module = nullptr;
        char path[MAX_PATH];
        DWORD got = 0;
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(frames[i]), &module))
            got = GetModuleFileNameA(module, path, MAX_PATH);
        const auto base = reinterpret_cast<std::uintptr_t>(module);
        int w = 0;
        if (got > 0 && got < MAX_PATH && address >= base) {
            const char* name = path;
            for (const char* p = path; *p; ++p)
                if (*p == '\\' || *p == '/') name = p + 1;
            w = std::snprintf(out + len, N - static_cast<std::size_t>(len), "        %s+0x%llx\n",
                              name, static_cast<unsigned long long>(address - base));
        } else {
            w = std::snprintf(out + len, N - static_cast<std::size_t>(len), "        0x%llx\n",
                              static_cast<unsigned long long>(address));
        }
        if (w < 0) break;
        len += w;
    }
    if (len >= static_cast<int>(N)) len = static_cast<int>(N) - 1;
    return len;
}

const char* exception_name(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
            return "EXCEPTION_ACCESS_VIOLATION (invalid memory access)";
        case EXCEPTION_STACK_OVERFLOW:
            return "EXCEPTION_STACK_OVERFLOW (stack overflow)";
        case EXCEPTION_ILLEGAL_INSTRUCTION:
            return "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)";
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
            return "EXCEPTION_INT_DIVIDE_BY_ZERO (arithmetic fault)";
        case EXCEPTION_IN_PAGE_ERROR:
            return "EXCEPTION_IN_PAGE_ERROR (page could not be read)";
        case EXCEPTION_DATATYPE_MISALIGNMENT:
            return "EXCEPTION_DATATYPE_MISALIGNMENT (bus error)";
        case EXCEPTION_PRIV_INSTRUCTION:
            return "EXCEPTION_PRIV_INSTRUCTION (illegal instruction)";
        default:
            return "fatal exception";
    }
}

// CreateDirectoryW of the folder and each of its parents, outcomes ignored.
void make_folders(const wchar_t* folder) {
    wchar_t prefix[MAX_PATH + 1];
    std::size_t n = 0;
    for (; folder[n] != L'\0' && n < MAX_PATH; ++n) {
        if ((folder[n] == L'\\' || folder[n] == L'/') && n > 0 && folder[n - 1] != L':') {
            prefix[n] = L'\0';
            CreateDirectoryW(prefix, nullptr);
        }
        prefix[n] = folder[n];
    }
    prefix[n] = L'\0';
    CreateDirectoryW(prefix, nullptr);
}

// Writes the crash file with the Win32 calls alone: after a fault the C++ heap may be broken.
LONG WINAPI on_exception(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info != nullptr ? info->ExceptionRecord : nullptr;
    const DWORD code = record != nullptr ? record->ExceptionCode : 0;
    if ((code & GCC_EXCEPTION_MASK) == GCC_EXCEPTION_TAG)
        return g_runtime_filter != nullptr ? g_runtime_filter(info) : EXCEPTION_CONTINUE_SEARCH;

    const std::int64_t ms = epoch_ms_now();
    make_folders(g_logs_folder);  // usually there already
    wchar_t path[MAX_PATH + 64];
    _snwprintf(path, MAX_PATH + 63, L"%ls\\crash_%lld.log", g_logs_folder,
               static_cast<long long>(ms));
    path[MAX_PATH + 63] = L'\0';

    static char text[16384];
    int len = std::snprintf(
        text, sizeof text,
        "FailureReport {\n    kind: \"fatal exception\",\n    message: \"%s\",\n"
        "    code: 0x%lx,\n    address: 0x%llx,\n",
        exception_name(code), static_cast<unsigned long>(code),
        static_cast<unsigned long long>(
            reinterpret_cast<std::uintptr_t>(record ? record->ExceptionAddress : nullptr)));
    if (code == EXCEPTION_ACCESS_VIOLATION && record != nullptr && record->NumberParameters >= 2)
        len += std::snprintf(text + len, sizeof text - static_cast<std::size_t>(len),
                             "    fault_address: 0x%llx,\n",
                             static_cast<unsigned long long>(record->ExceptionInformation[1]));
    len +=
        std::snprintf(text + len, sizeof text - static_cast<std::size_t>(len), "    backtrace:\n");
    static char frames[12000];
    int frames_len = backtrace_text(frames, 0);

    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD ignored = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), SAVE_FAILED.data(),
                  static_cast<DWORD>(SAVE_FAILED.size()), &ignored, nullptr);
    } else {
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(len), &written, nullptr);
        WriteFile(file, frames, static_cast<DWORD>(frames_len), &written, nullptr);
        WriteFile(file, "}\n", 2, &written, nullptr);
        CloseHandle(file);
    }
    // The end the process would have had without the handler.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

namespace detail {

std::string current_backtrace() {
    // Leaves out the frames of the handler itself.
    static char frames[12000];
    return std::string(frames, static_cast<std::size_t>(backtrace_text(frames, 2)));
}

void install_fault_handler(const std::filesystem::path& folder) {
    _snwprintf(g_logs_folder, MAX_PATH, L"%ls", folder.c_str());
    g_logs_folder[MAX_PATH] = L'\0';
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(on_exception);
    if (previous != on_exception) g_runtime_filter = previous;
}

void before_abort() {}

}  // namespace detail
}  // namespace tvk310_exporter::crash
