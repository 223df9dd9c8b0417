#pragma once
#include <filesystem>

namespace tvk310_exporter::platform {

// The per-user folder that holds application data: the Local AppData known folder on Windows,
// $XDG_DATA_HOME (else ~/.local/share) here. Read afresh on each call so tests can point it at a
// temporary folder. Nothing is created. An empty path when the system cannot tell the folder.
std::filesystem::path user_data_dir();

// The system's temporary directory.
std::filesystem::path temp_dir();

// The program's own data folder inside user_data_dir(). Computed afresh, not created.
inline std::filesystem::path app_data_dir() { return user_data_dir() / "SW-TVK-310"; }

// Where "COM1".."COM256" are symbolic links to serial devices (see serial_port.hpp). Not created.
inline std::filesystem::path serial_ports_dir() { return app_data_dir() / "ports"; }

}  // namespace tvk310_exporter::platform
