/*
 * Writes the content into a temporary file beside the target, which create_temporary makes under a
 * fresh random name. It then flushes that file to the disk and renames it over the target. Any
 * failed step removes the temporary file, and the first error's text is returned. open_file is the
 * path-based fopen used for the temporary.
 */
#include "open_save/write_file.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include <fmt/format.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tvk310_exporter::open_save {
namespace {

std::string errno_text() { return std::error_code(errno, std::generic_category()).message(); }

// Creates a file of a fresh name in the target's folder; never opens one that exists.
std::FILE* create_temporary(const std::filesystem::path& target, std::filesystem::path& temp) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Tries up to 16 random names. A clash (EEXIST) tries another, and any other failure stops at
    // once with errno left for the caller's message.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = target;
        temp += fmt::format(".{:016x}.tmp", random());
        // The "x" mode fails when the name exists, so no existing file is opened or truncated.
        if (std::FILE* file = open_file(temp, "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

bool flush_to_disk(std::FILE* file) {
    // fflush only hands the stdio buffer to the system; fsync or _commit then puts it on the disk
    // before the rename can expose it.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

}  // namespace

std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    const std::string narrow(mode);
    // The mode is ASCII, so widening each char gives the wide mode.
    return ::_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::expected<void, std::string> write_file(const std::filesystem::path& target,
                                            std::string_view content) {
    std::filesystem::path temp;
    std::FILE* file = create_temporary(target, temp);
    if (file == nullptr) return std::unexpected("Failed to create file: " + errno_text());

    std::string failure;
    if (std::fwrite(content.data(), 1, content.size(), file) != content.size() ||
        !flush_to_disk(file))
        failure = errno_text();
    // A close failure is reported only when no earlier step failed, so the first error wins.
    if (std::fclose(file) != 0 && failure.empty()) failure = errno_text();
    if (failure.empty()) {
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);
        if (!ec) return {};
        failure = ec.message();
    }
    std::error_code ignored;
    // The removal's own error is ignored so that the step that failed is the one reported.
    std::filesystem::remove(temp, ignored);
    return std::unexpected(failure);
}

}  // namespace tvk310_exporter::open_save
