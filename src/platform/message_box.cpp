#include "platform/message_box.hpp"

#include <mutex>

#include "log/log.hpp"
#include "platform/native_box.hpp"

namespace tvk310_exporter::platform {
namespace {

constexpr auto& logger = log::of<log::target::MESSAGE_BOX>;

// The default: the system's own box where there is one, else a log line (no main loop to run a
// dialog on).
void default_box(BoxKind kind, const std::string& title, const std::string& text) {
    if (detail::show_native_box(kind, title, text)) return;
    logger()->warn("{} box \"{}\": {}", kind == BoxKind::Error ? "error" : "warning", title, text);
}

std::mutex& handler_mutex() {
    static std::mutex m;
    return m;
}

BoxHandler& handler() {
    static BoxHandler h = default_box;
    return h;
}

}  // namespace

void show_message_box(BoxKind kind, const std::string& title, const std::string& text) {
    BoxHandler current;
    {
        std::lock_guard lock(handler_mutex());
        current = handler();
    }
    // Called outside the lock: a box blocks until closed, and another thread may raise one too.
    current(kind, title, text);
}

BoxHandler set_message_box_handler(BoxHandler next) {
    std::lock_guard lock(handler_mutex());
    BoxHandler previous = std::move(handler());
    handler() = next ? std::move(next) : BoxHandler(default_box);
    return previous;
}

}  // namespace tvk310_exporter::platform
