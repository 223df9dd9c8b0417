/*
 * Implements the Windows side of file writing: a liveness check for a recorded process, a
 * temporary file written beside the target, its replacement of the target, and binary opening.
 * write_temporary creates the temporary with CREATE_NEW under names from temporary_name, writes
 * and flushes it, and returns its path. rename_over then moves it over the target, and
 * discard_temporary deletes it when the caller gives up. process_started returns a start-time text
 * for a running process, and nullopt when the process is not running.
 */
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_writer.hpp"
#include "platform/windows/win_text.hpp"

namespace tvk310_exporter::platform {
namespace {

// Formats a failure as the step, the quoted path and the system's text for the error code.
std::string failure(const char* step, const std::filesystem::path& path, DWORD error) {
    return std::string(step) + " \"" + win::narrow(path.wstring()) +
           "\": " + win::error_text(error);
}

}  // namespace

namespace detail {

std::optional<std::string> process_started(std::uint64_t id) {
    // Zero and ids wider than 32 bits cannot be Windows process ids, so they count as not running.
    if (id == 0 || id > 0xFFFFFFFF) return std::nullopt;
    HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) {
        // Refused access: it runs, under another user.
        if (GetLastError() == ERROR_ACCESS_DENIED) return std::string();
        return std::nullopt;
    }
    std::optional<std::string> started;
    // WAIT_TIMEOUT with a zero wait means the process is still running; one that has exited gives
    // nullopt even though its handle opened.
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        FILETIME created{}, exited{}, kernel{}, user{};
        // The creation time is packed into one 64-bit number and given as text. An empty string
        // marks a running process whose start could not be read.
        started = GetProcessTimes(process, &created, &exited, &kernel, &user)
                      ? std::to_string((static_cast<std::uint64_t>(created.dwHighDateTime) << 32) |
                                       created.dwLowDateTime)
                      : std::string();
    }
    CloseHandle(process);
    return started;
}

std::uint64_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace detail

namespace detail {

std::expected<std::filesystem::path, std::string> write_temporary(const std::filesystem::path& file,
                                                                  std::string_view content) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : L".";
    std::filesystem::path temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    // Up to 100 names are tried. Only a name that already exists moves on to the next; any other
    // error stops at once.
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temp = temporary_name(file, attempt);
        // CREATE_NEW fails rather than overwrite, so an existing file is never touched.
        handle = CreateFileW(temp.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            if (error != ERROR_FILE_EXISTS) break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE)
        return std::unexpected(failure("Cannot create a file in", folder, error));

    // GetLastError is read before CloseHandle or DeleteFileW can change it.
    auto abandon = [&](const char* step) {
        DWORD code = GetLastError();
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        DeleteFileW(temp.wstring().c_str());
        return std::unexpected(failure(step, temp, code));
    };
    before_step();
    std::string_view rest = content;
    while (!rest.empty()) {
        // WriteFile takes a DWORD length, so writes go in chunks of at most 0x40000000 bytes; 3
        // GiB of content takes at least three calls.
        DWORD chunk = rest.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest.size());
        DWORD written = 0;
        if (!WriteFile(handle, rest.data(), chunk, &written, nullptr))
            return abandon("Cannot write");
        // A partial write moves on by what was written and tries again with the rest.
        rest.remove_prefix(written);
    }
    // Flushing before the close puts the data on disk before the rename makes it the target.
    if (!FlushFileBuffers(handle)) return abandon("Cannot flush");
    BOOL closed = CloseHandle(handle);
    // Marked invalid so that abandon does not close the handle a second time.
    handle = INVALID_HANDLE_VALUE;
    if (!closed) return abandon("Cannot write");
    return temp;
}

std::expected<void, std::string> rename_over(const std::filesystem::path& from,
                                             const std::filesystem::path& file) {
    // Fails while another program holds the target open without sharing its deletion.
    if (!MoveFileExW(from.wstring().c_str(), file.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::unexpected(failure("Cannot replace", file, GetLastError()));
    return {};
}

void discard_temporary(const std::filesystem::path& temp) { DeleteFileW(temp.wstring().c_str()); }

}  // namespace detail

// _wfopen takes the path as UTF-16, so names outside the ANSI code page open too.
std::FILE* open_binary(const std::filesystem::path& path) { return ::_wfopen(path.c_str(), L"rb"); }

}  // namespace tvk310_exporter::platform
