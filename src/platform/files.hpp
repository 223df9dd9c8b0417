#pragma once
// Whole files behind one interface, so that what a step writes can be recorded: the effects of a
// component carry one (component/effects.hpp), and the steps below the components that write for
// them (the exports, the preference files) take the one they are given. `DiskFiles` is the one
// file writer and reader (file_writer.hpp) as they are: atomic replacement, the same errors.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_writer.hpp"

namespace tvk310_exporter::platform {

class Files {
  public:
    virtual ~Files() = default;
    // Replaces (or creates) `target` with `content`, as write_file.
    virtual std::expected<void, std::string> write(const std::filesystem::path& target,
                                                   std::string_view content) = 0;
    // The whole file, as read_file.
    virtual std::expected<std::string, std::string> read(const std::filesystem::path& path) = 0;
};

class DiskFiles final : public Files {
  public:
    std::expected<void, std::string> write(const std::filesystem::path& target,
                                           std::string_view content) override {
        return write_file(target, content);
    }
    std::expected<std::string, std::string> read(const std::filesystem::path& path) override {
        return read_file(path);
    }
};

// The disk, for the callers that are not components (tests, benchmarks, start-up).
inline Files& disk_files() {
    static DiskFiles disk;  // holds no state
    return disk;
}

}  // namespace tvk310_exporter::platform
