#include "component/component.hpp"

#include <glib.h>

namespace tvk310_exporter::component {

void post_to_main_loop(std::function<void()> fn) {
    // An idle source rather than g_main_context_invoke: invoke runs the function at once when the
    // caller owns the context, which would re-enter the component from its own update.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(fn)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace tvk310_exporter::component
