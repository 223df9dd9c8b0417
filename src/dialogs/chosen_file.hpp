#pragma once
// What the settings windows make of a file chooser's answer.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_chooser.hpp"

namespace tvk310_exporter::dialogs {

struct Choice {
    bool accepted = false;  // the user confirmed
    // The file's local path made absolute and canonical; absent when nothing was accepted, or
    // for a location without a local path or one that cannot be made canonical (gone, a broken
    // link).
    std::optional<std::filesystem::path> path;
};
Choice chosen_file(const platform::ChooserAnswer& answer);

// The path as text: UTF-8 (on Windows converted from its UTF-16), nothing when it is not valid
// UTF-8 (or has an unpaired surrogate).
std::optional<std::string> path_text(const std::filesystem::path& path);
// The path that UTF-8 `text` names.
std::filesystem::path path_of_text(const std::string& text);
// The same with each invalid part replaced by U+FFFD.
std::string path_text_lossy(const std::filesystem::path& path);

}  // namespace tvk310_exporter::dialogs
