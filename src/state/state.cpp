/*
 * Keeps the process-wide state. The data folder is made once and cached for good. The temporary
 * directory is made under a lock from random names and is cached only after it has been made. The
 * two selections are function-local statics that callers reach through Guarded's lock.
 */
#include "state/state.hpp"

#include <random>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/data_dir.hpp"
#include "ron/ron.hpp"

namespace tvk310_exporter::state {
namespace {

constexpr auto& logger = log::of<log::target::STATE>;

std::filesystem::path create_app_data_dir() {
    // Without the user's folder the name alone would land in whatever the working folder is.
    if (platform::user_data_dir().empty())
        throw std::runtime_error(
            "Cannot create the data folder: the user's data folder is unknown");
    auto dir = platform::app_data_dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Success needs both an empty error code and a directory at the path afterwards; anything else
    // throws.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error(
            fmt::format("Cannot create the data folder {}: {}", dir.string(), ec.message()));
    }
    return dir;
}

}  // namespace

std::string debug_string(const QzSerialInfo& info) {
    return fmt::format("QzSerialInfo {{ name: {}, path: {} }}", ron::write_string(info.name),
                       ron::write_string(info.path));
}

const std::filesystem::path& APP_DATA_DIR() {
    // If create_app_data_dir throws, the static stays uninitialized, so the next call tries again.
    static const std::filesystem::path dir = create_app_data_dir();
    return dir;
}

std::filesystem::path stored_logo_path() { return APP_DATA_DIR() / "logo.jpg"; }

std::expected<std::filesystem::path, std::string> TEMP_DIR() {
    static std::mutex mutex;
    static std::optional<std::filesystem::path> dir;
    // The lock makes concurrent first calls share one directory instead of each making its own.
    std::lock_guard lock(mutex);
    if (dir) return *dir;
    // create_directory reports whether it made the folder, so a name already taken is retried.
    std::error_code ec;
    std::filesystem::path base;
    try {
        base = platform::temp_dir();
    } catch (const std::filesystem::filesystem_error&) {
        // A missing temporary folder ends in the same logged failure as failed creation attempts.
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (!ec) {
        std::random_device random;
        for (int attempt = 0; attempt < 64; ++attempt) {
            // Each of the two draws is printed as at least eight lowercase hex digits.
            auto candidate = base / fmt::format("tvk310_exporter.{:08x}{:08x}", random(), random());
            if (std::filesystem::create_directory(candidate, ec) && !ec) {
                dir = candidate;
                return *dir;
            }
            // A false result with no error, or file_exists, means the name is taken, so another is
            // drawn; any other error ends the attempts.
            if (ec && ec != std::errc::file_exists) break;
        }
    }
    logger()->error("Unable to create a temporary directory.");
    return std::unexpected(std::string("Unable to create a temporary directory."));
}

Guarded<std::optional<QzSerialInfo>>& SELECTED_SERIAL() {
    static Guarded<std::optional<QzSerialInfo>> value;
    return value;
}

Guarded<std::string>& SELECTED_CLIENT() {
    static Guarded<std::string> value;
    return value;
}

}  // namespace tvk310_exporter::state
