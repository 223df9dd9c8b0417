#include "platform/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tvk310_exporter::platform {

std::filesystem::path user_data_dir() {
    // As XDG base directories have it: a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // As the system itself finds a home: from the user's account. Never a shared folder such
        // as /tmp, where anyone could have put the program's files beforehand.
        const passwd* account = ::getpwuid(::getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return {};
    return std::filesystem::path(home) / ".local" / "share";
}

std::filesystem::path temp_dir() { return std::filesystem::temp_directory_path(); }

}  // namespace tvk310_exporter::platform
