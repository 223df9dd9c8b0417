#pragma once
// What the file of each system (crash_posix.cpp, crash_windows.cpp) gives the crash handler of
// crash.cpp, which is the same everywhere.
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk310_exporter::crash::detail {

// On the standard error stream when a crash file cannot be written.
inline constexpr std::string_view SAVE_FAILED = "Failed to save logs!\n";

// The calling thread's frames, one a line, each indented by eight blanks; may be empty.
std::string current_backtrace();

// Installs what reports a fatal signal (POSIX) or an unhandled exception (Windows) into `folder`;
// it must not allocate then, so the folder is fixed here.
void install_fault_handler(const std::filesystem::path& folder);

// Called by the terminate step just before std::abort(): the abort that follows must end the
// process as it would without the handler, not be reported a second time.
void before_abort();

}  // namespace tvk310_exporter::crash::detail
