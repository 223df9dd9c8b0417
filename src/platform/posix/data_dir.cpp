#include "platform/data_dir.hpp"

#include <cstdlib>

namespace tvk310_exporter::platform {

std::filesystem::path user_data_dir() {
    // Same rule as the XDG base-directory specification: a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg);
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / ".local" /
           "share";
}

std::filesystem::path temp_dir() { return std::filesystem::temp_directory_path(); }

}  // namespace tvk310_exporter::platform
