#pragma once
// "error.json" in the data folder: the last text that could not be used, kept for diagnosis.
// Two places write it, each replacing the file: the link, with what a failed export exchange read
// (uart.hpp), and the download, with a package text that did not read as its record family, cut
// at its first EOT (download::parse_reply, for test results, clients and the tester identity).
#include <expected>
#include <string>
#include <string_view>

namespace tvk310_exporter::communication {

// Replaces "error.json" with `text`. The error is "Failed to write error.json: " and the reason.
std::expected<void, std::string> write_error_file(std::string_view text);

}  // namespace tvk310_exporter::communication
