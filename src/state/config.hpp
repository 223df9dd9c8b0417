#pragma once
// The theme setting, kept as RON in "config.ron" of the data folder.
#include <expected>
#include <string>

#include "platform/files.hpp"

namespace tvk310_exporter::state {

struct Config {
    bool dark_theme = false;
    friend bool operator==(const Config&, const Config&) = default;
};

// The compact text form: "(dark_theme:false)" or "(dark_theme:true)", no line break.
std::string to_ron(const Config& config);
// Reads any RON text of the record: the name "Config" may stand in front, blanks and comments
// are allowed, other fields are skipped, `dark_theme` must appear exactly once.
std::expected<Config, std::string> from_ron(const std::string& text);

// Writes the light default when nothing exists at the file's path.
// Failures: "Failed to serialize a default config!", "Failed to write a file!".
std::expected<void, std::string> ensure_config_file();

// The stored `dark_theme`, creating the file first when it is missing.
// Failures: those of ensure_config_file, "Failed to read the config!", "Failed to parse the
// config!"; each is also logged at error level, so a caller may simply fall back to the light
// theme with value_or(false).
std::expected<bool, std::string> read_dark_theme();

// Replaces the file with the given setting through `files`, failing with the file's name and the
// system's reason, for a box that tells the user why the choice will not last; the failure is
// also logged at error level.
std::expected<void, std::string> store_dark_theme(bool dark, platform::Files& files);

}  // namespace tvk310_exporter::state
