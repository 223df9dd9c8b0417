/*
 * Replaces a file's contents by writing a temporary file created next to it and renaming that file
 * over the target. write_file tries random temporary names with exclusive creation, then writes,
 * flushes and closes the file. On any error it removes the temporary and returns the system's
 * message text.
 */
#include "export/csv/file_write.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include <fmt/format.h>

namespace tvk310_exporter::exports::csv {

namespace {
std::string system_text(int code) { return std::generic_category().message(code); }
// The C library sets errno on a failed write or close; a zero would read "Success".
int last_error() { return errno != 0 ? errno : EIO; }
}  // namespace

std::expected<void, std::string> write_file(const std::filesystem::path& target, std::string_view bytes) {
    namespace fs = std::filesystem;
    // In the target's folder, so that the rename stays on one file system.
    std::random_device seed;
    fs::path temporary;
    std::FILE* file = nullptr;
    // Mode "wbx" fails with EEXIST when the name is taken, so a clash only draws a new random
    // number, while any other open error returns at once; after 16 clashes the EEXIST text is
    // returned.
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temporary = target;
        // For the target report.csv, the name looks like ".report.csv.<hex>.tmp", with the random
        // value padded to at least 8 hex digits.
        temporary.replace_filename(fmt::format(".{}.{:08x}.tmp", target.filename().string(), seed()));
        errno = 0;
        file = std::fopen(temporary.string().c_str(), "wbx");
        if (file == nullptr && errno != EEXIST) return std::unexpected(system_text(errno));
    }
    if (file == nullptr) return std::unexpected(system_text(EEXIST));

    int failure = 0;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        failure = last_error();
    if (failure == 0 && std::fflush(file) != 0) failure = last_error();
    // fclose runs even after an earlier failure so that the handle is released; the first error is
    // the one reported.
    if (std::fclose(file) != 0 && failure == 0) failure = last_error();
    std::error_code ignored;
    if (failure != 0) {
        fs::remove(temporary, ignored);
        return std::unexpected(system_text(failure));
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    // A failed rename leaves the target untouched, and the temporary is removed so it does not
    // linger beside it.
    if (renamed) {
        fs::remove(temporary, ignored);
        return std::unexpected(renamed.message());
    }
    return {};
}

}  // namespace tvk310_exporter::exports::csv
