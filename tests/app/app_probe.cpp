// The program's start-up with eyes: runs run_app and reports what a test cannot see from outside.
//   app_probe start REPORT PNG   writes key=value lines to REPORT, the first frame to PNG, quits
//   app_probe throw REPORT       a failure thrown on the main loop, after start-up
//   app_probe segv REPORT        an invalid memory access on the main loop
//   app_probe segv_gone REPORT   the same, after the whole data folder has been removed
//   app_probe worker REPORT      a failure thrown on a thread of its own
//   app_probe box REPORT [PNG]   a start that stops: reports the error box (title, texts, its
//                                picture) and closes it as a user would
#include <adwaita.h>
#include <gtkmm/application.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/app_model.hpp"
#include "app/run_app.hpp"
#include "app/snapshot.hpp"
#include "crash/crash.hpp"
#include "state/state.hpp"

using namespace tvk310_exporter;

namespace {

const char* ICON_NAMES[] = {
    "program-icon",        "dark-mode-symbolic", "light-mode-symbolic", "dark-menu-symbolic",
    "light-menu-symbolic", "dark-calendar",      "light-calendar",      "search"};

void write_place(const std::string& report, int line) {
    std::ofstream(report, std::ios::app) << "file=" << __FILE__ << "\nline=" << line << "\n";
}

// An invalid access on purpose. Exempt from the null check of UndefinedBehaviorSanitizer, which
// would report it and end the process itself instead of letting the signal reach the handler.
// The pointer itself is volatile, so that the optimiser cannot see the store is to null and
// drop the call as unreachable.
[[gnu::noinline, gnu::no_sanitize("null")]] void write_nowhere() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

}  // namespace

// Watches for the message dialog of a start that stops, on whatever loop runs it.
struct BoxWatch {
    std::string report, png;
    int frames = 0;  // ticks the dialog has been mapped and sized
};

gboolean watch_for_box(gpointer data) {
    auto* watch = static_cast<BoxWatch*>(data);
    if (!gtk_is_initialized()) return G_SOURCE_CONTINUE;
    GListModel* windows = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(windows); ++i) {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
        g_object_unref(window);  // the list keeps its own reference
        if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_mapped(window) ||
            gtk_widget_get_width(window) == 0)
            continue;
        if (++watch->frames < 5) return G_SOURCE_CONTINUE;  // let it paint
        gchar* text = nullptr;
        gchar* secondary = nullptr;
        g_object_get(window, "text", &text, "secondary-text", &secondary, nullptr);
        std::ofstream out(watch->report, std::ios::app);
        out << "box_title=" << gtk_window_get_title(GTK_WINDOW(window)) << "\n";
        out << "box_text=" << (text ? text : "") << "\n";
        out << "box_secondary=" << (secondary ? secondary : "") << "\n";
        out.close();
        g_free(text);
        g_free(secondary);
        if (!watch->png.empty()) test::snapshot(window, watch->png);
        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    const std::string report = argv[2];
    const std::string png = argc > 3 ? argv[3] : "";
    BoxWatch watch{report, png};
    if (mode == "box") g_timeout_add(20, watch_for_box, &watch);

    app::StartHooks hooks;
    hooks.before_present = [&](Gtk::Window& window, const app::AppModel& model) {
        std::ofstream out(report, std::ios::app);
        out << "dark_before_present=" << adw_style_manager_get_dark(adw_style_manager_get_default())
            << "\n";
        out << "theme_icon=" << model.theme_icon << "\n";
        out << "title=" << window.get_title() << "\n";
        out << "window_icon=" << window.get_icon_name() << "\n";
        auto theme = Gtk::IconTheme::get_for_display(window.get_display());
        for (const char* name : ICON_NAMES)
            out << "icon." << name << "=" << theme->has_icon(name) << "\n";
        out.close();
        if (mode == "throw") {
            write_place(report, __LINE__ + 1);
            crash::fail("Forced failure for the crash file");
        }
        if (mode == "segv_gone") std::filesystem::remove_all(state::APP_DATA_DIR());
        if (mode == "segv" || mode == "segv_gone") write_nowhere();
        if (mode == "worker") {
            std::thread([&] {
                write_place(report, __LINE__ + 1);
                crash::fail("Forced failure on a worker");
            }).join();
        }
    };
    hooks.first_frame = [&](Gtk::Window& window) {
        test::snapshot(GTK_WIDGET(window.gobj()), png);
        std::ofstream(report, std::ios::app) << "first_frame=1\n";
        window.get_application()->quit();
    };
    return app::run_app(hooks);
}
