#pragma once
// What the report settings need of the system: reading and replacing a whole file, and the
// clock. Each is one function, so that the whole module goes through the same door.
#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tvk310_exporter::report {

// Replaces the file at `path` with `bytes`: written to a temporary file in the same folder,
// flushed to the disk, then renamed over the old one, so the old file stays whole when anything
// fails. The error is the system's reason.
std::expected<void, std::string> write_file(const std::filesystem::path& path,
                                            std::string_view bytes);

// The whole file, or nothing when it is missing or cannot be read (a folder, no permission).
std::optional<std::string> read_file(const std::filesystem::path& path);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool valid_utf8(std::string_view text);

// The clock: the system's by default; tests install a fixed one. Returns the previous clock; an
// empty one restores the system's.
using Clock = std::function<std::chrono::system_clock::time_point()>;
Clock set_clock(Clock clock);
std::chrono::system_clock::time_point now();

}  // namespace tvk310_exporter::report
