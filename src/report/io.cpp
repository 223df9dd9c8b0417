#include "report/io.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <fmt/format.h>

namespace tvk310_exporter::report {
namespace {

std::string reason(int error) { return std::generic_category().message(error); }

#ifndef _WIN32
std::expected<void, std::string> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(reason(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}
#endif

struct ClockSlot {
    std::mutex mutex;
    Clock clock;
};
ClockSlot& clock_slot() {
    static ClockSlot slot;
    return slot;
}

}  // namespace

std::expected<void, std::string> write_file(const std::filesystem::path& path,
                                            std::string_view bytes) {
    auto temp = path;
    temp += ".tmp";
#ifdef _WIN32
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return std::unexpected(fmt::format("Cannot create {}", temp.string()));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return std::unexpected(fmt::format("Cannot write {}", temp.string()));
        }
    }
#else
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::unexpected(reason(errno));
    auto written = write_all(fd, bytes);
    if (written && ::fsync(fd) != 0) written = std::unexpected(reason(errno));
    if (::close(fd) != 0 && written) written = std::unexpected(reason(errno));
    if (!written) {
        ::unlink(temp.c_str());
        return written;
    }
#endif
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return std::unexpected(ec.message());
    }
    return {};
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
#ifdef _WIN32
    std::FILE* file = ::_wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) return std::nullopt;
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    // A folder opens but fails to read, so the error flag is what tells.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F, min = 0x80;
        else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F, min = 0x800;
        else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07, min = 0x10000;
        else return false;
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

Clock set_clock(Clock clock) {
    auto& slot = clock_slot();
    std::lock_guard lock(slot.mutex);
    std::swap(slot.clock, clock);
    return clock;
}

std::chrono::system_clock::time_point now() {
    auto& slot = clock_slot();
    std::lock_guard lock(slot.mutex);
    return slot.clock ? slot.clock() : std::chrono::system_clock::now();
}

}  // namespace tvk310_exporter::report
