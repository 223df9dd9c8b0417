#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk310_exporter::exports::csv {

// Replaces `target` with `bytes` whole or not at all: a temporary file next to it is written,
// flushed and closed, then renamed over the target. On failure the temporary file is removed, the
// target stays as it was and the system's text comes back ("Permission denied").
std::expected<void, std::string> write_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tvk310_exporter::exports::csv
