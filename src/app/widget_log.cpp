#include "app/widget_log.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "log/console.hpp"

namespace tvk310_exporter::app {
namespace {

struct Placed {
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
    bool operator==(const Placed&) const = default;
};

// What one window showed at its last paint, by name.
using Shown = std::map<std::string, Placed>;

bool has_own_name(GtkWidget* widget) {
    const char* name = gtk_widget_get_name(widget);
    // Without a name GTK answers with the type's.
    return name != nullptr && *name != '\0' && std::strcmp(name, G_OBJECT_TYPE_NAME(widget)) != 0;
}

bool is_css(GtkWidget* widget, const char* css_name) {
    return std::strcmp(gtk_widget_get_css_name(widget), css_name) == 0;
}

// The title bar's close button is GTK's own and has no name of ours.
bool is_close_button(GtkWidget* widget) {
    if (!GTK_IS_BUTTON(widget) || !gtk_widget_has_css_class(widget, "close")) return false;
    GtkWidget* parent = gtk_widget_get_parent(widget);
    return parent != nullptr && GTK_IS_WINDOW_CONTROLS(parent);
}

// A row of a list view (a column view's rows too) or an item of a combo box's pop-up.
bool is_entry(GtkWidget* widget) {
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (is_css(widget, "row")) return parent != nullptr && GTK_IS_LIST_VIEW(parent);
    GtkWidget* first = gtk_widget_get_first_child(widget);
    return is_css(widget, "modelbutton") && first != nullptr && GTK_IS_CELL_VIEW(first);
}

// Where the widget is drawn, in the coordinates of its top-level window's surface (a popover's
// surface is placed relative to its parent's), cut to what the scrolled parts around it show.
std::optional<Placed> placed(GtkWidget* widget) {
    GtkNative* native = gtk_widget_get_native(widget);
    if (native == nullptr) return std::nullopt;
    graphene_rect_t rect;
    if (!gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &rect)) return std::nullopt;
    for (GtkWidget* up = gtk_widget_get_parent(widget); up != nullptr && up != GTK_WIDGET(native);
         up = gtk_widget_get_parent(up)) {
        if (gtk_widget_get_overflow(up) != GTK_OVERFLOW_HIDDEN) continue;
        graphene_rect_t clip;
        if (!gtk_widget_compute_bounds(up, GTK_WIDGET(native), &clip)) continue;
        if (!graphene_rect_intersection(&rect, &clip, &rect)) return std::nullopt;
    }
    if (rect.size.width < 1 || rect.size.height < 1) return std::nullopt;
    double x = rect.origin.x, y = rect.origin.y, dx = 0, dy = 0;
    gtk_native_get_surface_transform(native, &dx, &dy);
    x += dx;
    y += dy;
    for (GdkSurface* surface = gtk_native_get_surface(native);
         surface != nullptr && GDK_IS_POPUP(surface);
         surface = gdk_popup_get_parent(GDK_POPUP(surface))) {
        x += gdk_popup_get_position_x(GDK_POPUP(surface));
        y += gdk_popup_get_position_y(GDK_POPUP(surface));
    }
    const char* title = gtk_window_get_title(GTK_WINDOW(gtk_widget_get_root(widget)));
    return Placed{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                  static_cast<int>(std::lround(rect.size.width)),
                  static_cast<int>(std::lround(rect.size.height)), title ? title : ""};
}

struct Walk {
    Shown shown;
    std::map<std::string, int> entries;  // per list name, how many were counted

    void add(const std::string& name, GtkWidget* widget) {
        if (auto where = placed(widget)) shown.emplace(name, *where);
    }

    // `list` is the name of the nearest named widget around, whose entries these are; `window`
    // the name of the window, whose close button this is.
    void visit(GtkWidget* widget, const std::string& list, const std::string& window) {
        if (!gtk_widget_get_mapped(widget)) return;
        std::string inner = list, outer = window;
        if (has_own_name(widget)) {
            (GTK_IS_WINDOW(widget) ? outer : inner) = gtk_widget_get_name(widget);
            add(gtk_widget_get_name(widget), widget);
        } else if (!window.empty() && is_close_button(widget)) {
            add(window + "-close", widget);
        } else if (!list.empty() && is_entry(widget) && placed(widget)) {
            // A row is pressed where a user would, on its first cell, not in its middle, which
            // may lie under a pane's handle.
            GtkWidget* first = gtk_widget_get_first_child(widget);
            const bool row = is_css(widget, "row") && first != nullptr && placed(first);
            add(list + "/" + std::to_string(++entries[list]), row ? first : widget);
            return;
        }
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
             child = gtk_widget_get_next_sibling(child))
            visit(child, inner, outer);
    }
};

void print_placed(const std::string& name, const Placed& p) {
    log::print_out("widget {} {} {} {} {} {}", name, p.x, p.y, p.width, p.height, p.title);
}

void print_hidden(const std::string& name) { log::print_out("widget {} hidden", name); }

constexpr const char* SHOWN_KEY = "tvk-widget-log-shown";

Shown& shown_of(GtkWindow* window) {
    auto* shown = static_cast<Shown*>(g_object_get_data(G_OBJECT(window), SHOWN_KEY));
    if (shown == nullptr) {
        shown = new Shown;
        g_object_set_data_full(G_OBJECT(window), SHOWN_KEY, shown,
                               [](gpointer data) { delete static_cast<Shown*>(data); });
    }
    return *shown;
}

void after_paint(GdkFrameClock*, GtkWindow* window) {
    Walk walk;
    walk.visit(GTK_WIDGET(window), "", "");
    Shown& before = shown_of(window);
    for (const auto& [name, where] : walk.shown) {
        auto old = before.find(name);
        if (old == before.end() || !(old->second == where)) print_placed(name, where);
    }
    for (const auto& [name, where] : before)
        if (!walk.shown.contains(name)) print_hidden(name);
    before = std::move(walk.shown);
}

void on_unmap(GtkWindow* window) {
    Shown& shown = shown_of(window);
    for (const auto& [name, where] : shown) print_hidden(name);
    shown.clear();
}

void on_realize(GtkWindow* window) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window));
    if (clock == nullptr) return;
    g_signal_connect_object(clock, "after-paint", G_CALLBACK(after_paint), window, GConnectFlags{});
}

void watch(GtkWindow* window) {
    constexpr const char* WATCHED_KEY = "tvk-widget-log-watched";
    if (g_object_get_data(G_OBJECT(window), WATCHED_KEY) != nullptr) return;
    g_object_set_data(G_OBJECT(window), WATCHED_KEY, window);
    g_signal_connect(window, "realize", G_CALLBACK(on_realize), nullptr);
    g_signal_connect(window, "unmap", G_CALLBACK(on_unmap), nullptr);
    if (gtk_widget_get_realized(GTK_WIDGET(window))) on_realize(window);
}

void watch_toplevels(GListModel* toplevels, guint position, guint, guint added, gpointer) {
    for (guint i = position; i < position + added; ++i) {
        auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
        watch(window);
        g_object_unref(window);
    }
}

}  // namespace

void log_widgets_if_asked() {
    const char* asked = std::getenv(WIDGET_LOG_VARIABLE);
    if (asked == nullptr || std::string_view(asked) != "1") return;
    GListModel* toplevels = gtk_window_get_toplevels();
    g_signal_connect(toplevels, "items-changed", G_CALLBACK(watch_toplevels), nullptr);
    watch_toplevels(toplevels, 0, 0, g_list_model_get_n_items(toplevels), nullptr);
}

}  // namespace tvk310_exporter::app
