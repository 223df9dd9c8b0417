#include "platform/message_box.hpp"

#include <mutex>

#include "log/log.hpp"

namespace tvk310_exporter::platform {
namespace {

void log_box(BoxKind kind, const std::string& title, const std::string& text) {
    tvk310_exporter::log::get("tvk310_exporter::platform::message_box")
        ->warn("{} box \"{}\": {}", kind == BoxKind::Error ? "error" : "warning", title, text);
}

std::mutex& handler_mutex() {
    static std::mutex m;
    return m;
}

BoxHandler& handler() {
    static BoxHandler h = log_box;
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
    handler() = next ? std::move(next) : BoxHandler(log_box);
    return previous;
}

}  // namespace tvk310_exporter::platform
