#pragma once
// The one way this folder writes a file: the content goes into a new temporary file next to the
// target, is flushed to the disk, and the temporary file is then renamed over the target. A
// failure at any step removes the temporary file and leaves an existing target as it was.
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk310_exporter::open_save {

// The error is "Failed to create file: <reason>" when the temporary file cannot be made, else the
// system's reason for the step that failed.
std::expected<void, std::string> write_file(const std::filesystem::path& target,
                                            std::string_view content);

// std::fopen by path, wide on Windows so that any file name opens.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

}  // namespace tvk310_exporter::open_save
