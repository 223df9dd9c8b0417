/*
 * Turns a file chooser's answer into an accepted flag and a canonical path, and converts paths to
 * and from UTF-8 text. path_text and path_text_lossy both start from path_bytes, which yields
 * nothing when the path has no UTF-8 form.
 */
#include "dialogs/chosen_file.hpp"

#include <system_error>

#include "text/utf8.hpp"

namespace tvk310_exporter::dialogs {

Choice chosen_file(const platform::ChooserAnswer& answer) {
    Choice choice;
    choice.accepted = answer.response == platform::ChooserResponse::Accept;
    // A refused answer, or a file without a local path, returns with path left empty.
    if (!choice.accepted || !answer.file || !answer.file->path) return choice;
    std::error_code ec;
    auto canonical = std::filesystem::canonical(*answer.file->path, ec);
    // canonical fails for a missing file or a broken link; the error code stops it from throwing,
    // and path stays empty.
    if (!ec) choice.path = std::move(canonical);
    return choice;
}

namespace {

std::optional<std::string> path_bytes(const std::filesystem::path& path) {
    try {
        const auto text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {  // Windows: UTF-16 that has no UTF-8 form
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> path_text(const std::filesystem::path& path) {
    auto bytes = path_bytes(path);
    if (!bytes || !text::is_valid_utf8(*bytes)) return std::nullopt;
    return bytes;
}

std::filesystem::path path_of_text(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string path_text_lossy(const std::filesystem::path& path) {
    // A lone 0xff byte is never valid UTF-8, so a path with no UTF-8 form comes out as a
    // replacement character rather than failing.
    return text::decode_utf8_lossy(path_bytes(path).value_or("\xff"));
}

}  // namespace tvk310_exporter::dialogs
