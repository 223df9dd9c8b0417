#pragma once
// Opening a file with the default application for its type. The file is handed to the system as
// a path (Windows) or a file URI (GIO), never as part of a shell command line.
#include <expected>
#include <filesystem>
#include <string>

namespace tvk310_exporter::platform {

// Starts the application and returns; the error is the system's text. Any thread.
std::expected<void, std::string> open_with_default_app(const std::filesystem::path& file);

class Opener {
  public:
    virtual ~Opener() = default;
    virtual std::expected<void, std::string> open(const std::filesystem::path& file) = 0;
};

class SystemOpener : public Opener {
  public:
    std::expected<void, std::string> open(const std::filesystem::path& file) override {
        return open_with_default_app(file);
    }
};

}  // namespace tvk310_exporter::platform
