#include "component/component.hpp"

#include <atomic>

#include <glib.h>

namespace tvk310_exporter::component {
namespace {

// The function travels to the main thread through GLib, whose own locking thread checkers cannot
// see; the release/acquire pair states the hand-over in terms they understand.
struct Posted {
    std::atomic<std::function<void()>*> fn;
};

}  // namespace

void post_to_main_loop(std::function<void()> fn) {
    // An idle source rather than g_main_context_invoke: invoke runs the function at once when the
    // caller owns the context, which would re-enter the component from its own update.
    auto* posted = new Posted{};
    posted->fn.store(new std::function<void()>(std::move(fn)), std::memory_order_release);
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<Posted*>(data)->fn.load(std::memory_order_acquire))();
            return G_SOURCE_REMOVE;
        },
        posted,
        [](gpointer data) {
            auto* p = static_cast<Posted*>(data);
            delete p->fn.load(std::memory_order_acquire);
            delete p;
        });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace tvk310_exporter::component
