#pragma once
#include <filesystem>

namespace tvk310_exporter::platform {

// The per-user folder that holds application data: the Local AppData known folder on Windows,
// $XDG_DATA_HOME (else ~/.local/share) here. Read afresh on each call so tests can point it at a
// temporary folder. Nothing is created.
std::filesystem::path user_data_dir();

// The system's temporary directory.
std::filesystem::path temp_dir();

}  // namespace tvk310_exporter::platform
