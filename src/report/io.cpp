/*
 * Forwards file reading, file writing and the UTF-8 check to the platform and text layers. It also
 * keeps one process-wide clock behind a mutex: now() reads it and set_clock() replaces it.
 */
#include "report/io.hpp"

#include <mutex>

#include "platform/file_writer.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::report {
namespace {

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
    return platform::write_file(path, bytes);
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    auto text = platform::read_file(path);
    // The reader's reason is dropped here, so any read failure becomes nothing.
    if (!text) return std::nullopt;
    return std::move(*text);
}

bool valid_utf8(std::string_view text) { return text::is_valid_utf8(text); }

Clock set_clock(Clock clock) {
    auto& slot = clock_slot();
    std::lock_guard lock(slot.mutex);
    std::swap(slot.clock, clock);
    return clock;
}

std::chrono::system_clock::time_point now() {
    auto& slot = clock_slot();
    std::lock_guard lock(slot.mutex);
    // An empty function stands for the system clock, so set_clock({}) restores it.
    return slot.clock ? slot.clock() : std::chrono::system_clock::now();
}

}  // namespace tvk310_exporter::report
