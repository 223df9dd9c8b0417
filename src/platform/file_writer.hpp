#pragma once
// The one way the application writes a file: the whole content goes to a new temporary file in
// the target's folder, is flushed to the disk, and the temporary file is renamed over the target
// (Windows: MoveFileExW, replacing and writing through). A crash or a full disk therefore leaves
// either the old file or the new one, never a part of either.
//
// A target that is a symbolic link is followed: the file it leads to is replaced and the link
// stays. The new file gets the default permissions of a newly created file.
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk310_exporter::platform {

// Replaces (or creates) `target` with `content`. On any failure the temporary file is removed,
// the target is left as it was, and the error names the step and the path followed by the
// system's text, e.g. `Cannot create a file in "/no/such": No such file or directory`.
std::expected<void, std::string> write_file(const std::filesystem::path& target,
                                            std::string_view content);

// The whole file, read in binary; the error is "Failed to read file: " and the system's text.
std::expected<std::string, std::string> read_file(const std::filesystem::path& path);

namespace detail {

// The file a write to `target` replaces: `target` with its symbolic links followed.
std::filesystem::path resolve_target(const std::filesystem::path& target);

// The name of the n-th temporary file tried for `target`, in the same folder.
std::filesystem::path temporary_name(const std::filesystem::path& target, unsigned attempt);

// `path` opened for reading in binary (Windows: by its UTF-16 name); null with errno set.
std::FILE* open_for_reading(const std::filesystem::path& path);

}  // namespace detail
}  // namespace tvk310_exporter::platform
