#include "platform/file_writer.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace tvk310_exporter::platform::detail {

std::filesystem::path resolve_target(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    // A loop of links ends here and fails later, when the file behind it is written.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) break;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt) {
    // Unique within the process by the counter, across processes by the process's start time.
    static const auto start = std::chrono::steady_clock::now().time_since_epoch().count();
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name(".");
    name += target.filename();
    name += ".tmp-" + std::to_string(start) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
            std::to_string(attempt);
    return target.parent_path() / name;
}

}  // namespace tvk310_exporter::platform::detail

namespace tvk310_exporter::platform {

std::expected<std::string, std::string> read_file(const std::filesystem::path& path) {
    const auto failure = [](int error) {
        return std::unexpected("Failed to read file: " +
                               std::error_code(error, std::generic_category()).message());
    };
    std::FILE* file = detail::open_for_reading(path);
    if (file == nullptr) return failure(errno);
    std::string content;
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) return failure(error);
    return content;
}

}  // namespace tvk310_exporter::platform
