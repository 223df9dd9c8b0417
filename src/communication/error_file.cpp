/*
 * Builds the path of error.json in the data folder and writes the text there, replacing what the
 * file held before. A failure in either step comes back as one prefixed message.
 */
#include "communication/error_file.hpp"

#include <exception>
#include <filesystem>

#include "platform/file_writer.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::communication {

std::expected<void, std::string> write_error_file(std::string_view text) {
    const auto failed = [](std::string_view reason) {
        return std::unexpected("Failed to write error.json: " + std::string(reason));
    };
    std::filesystem::path path;
    // APP_DATA_DIR may throw, and its message becomes the reason.
    try {
        path = state::APP_DATA_DIR() / "error.json";
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    if (auto written = platform::write_file(path, text); !written) return failed(written.error());
    return {};
}

}  // namespace tvk310_exporter::communication
