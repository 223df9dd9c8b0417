/*
 * Finds the executable's folder by reading the /proc/self/exe link, and returns an empty path when
 * the link cannot be read.
 */
#include "platform/program_dir.hpp"

#include <system_error>

namespace tvk310_exporter::platform {

std::filesystem::path program_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

}  // namespace tvk310_exporter::platform
