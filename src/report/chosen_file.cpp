/*
 * Turns a file chooser's answer into a resolved path and tests a path's extension against allowed
 * names.
 */
#include "report/chosen_file.hpp"

#include <system_error>

namespace tvk310_exporter::report {

Choice chosen_file(const platform::ChooserAnswer& answer) {
    Choice choice;
    choice.accepted = answer.response == platform::ChooserResponse::Accept;
    if (!choice.accepted || !answer.file || !answer.file->path) return choice;
    std::error_code ec;
    // A path that cannot be resolved leaves choice.path unset, while accepted stays true.
    auto canonical = std::filesystem::canonical(*answer.file->path, ec);
    if (!ec) choice.path = std::move(canonical);
    return choice;
}

bool wrong_extension(const std::filesystem::path& path,
                     std::initializer_list<std::string_view> allowed) {
    const std::string ext = path.extension().string();
    if (ext.empty()) return false;  // no extension (".hidden" has none either)
    // Drops the leading dot, so "a.PDF" matches only an exact "PDF".
    const std::string_view bare = std::string_view(ext).substr(1);
    for (auto a : allowed)
        if (bare == a) return false;
    return true;
}

}  // namespace tvk310_exporter::report
