#include "app/run_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <adwaita.h>
#include <glibmm/exceptionhandler.h>
#include <glibmm/miscutils.h>
#include <gtkmm/application.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "app/app_model.hpp"
#include "app/theme.hpp"
#include "app/widget_log.hpp"
#include "crash/crash.hpp"
#include "export/pdf/report_logo.hpp"
#include "gtk/gui_effects.hpp"
#include "gtk/message_box.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "log/log_file.hpp"
#include "platform/file_writer.hpp"
#include "platform/message_box.hpp"
#include "platform/native_box.hpp"
#include "state/config.hpp"
#include "state/state.hpp"

extern "C" void tvk_resources_register_resource(void);

namespace tvk310_exporter::app {
namespace {

constexpr auto& logger = log::of<log::target::ROOT>;

// Calls `fn` once, after the first frame of `window` has been painted.
void after_first_frame(Gtk::Window& window, std::function<void()> fn) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
    if (clock == nullptr) return;
    struct Once {
        std::function<void()> fn;
        gulong id = 0;
    };
    auto* once = new Once{std::move(fn)};
    once->id = g_signal_connect_data(
        clock, "after-paint", G_CALLBACK(+[](GdkFrameClock* c, gpointer data) {
            auto* o = static_cast<Once*>(data);
            auto run = std::move(o->fn);
            g_signal_handler_disconnect(c, o->id);  // frees `o` through the destroy notify
            run();
        }),
        once, [](gpointer data, GClosure*) { delete static_cast<Once*>(data); }, GConnectFlags{});
}

// A stop before the window exists: the reason on the standard error stream and in a box, since
// a program started from a desktop shows nothing else. The box needs a display; without one
// (or where the platform has no box of its own) the stream is all there is.
int stop_before_window(const std::string& reason) {
    log::print_err(std::string_view(reason));
    const std::string title = lang::tr("ERROR");
    if (platform::detail::show_native_box(platform::BoxKind::Error, title, reason)) return 1;
    if (!gtk_init_check()) return 1;
    gtk::GtkMessageBoxes boxes;
    platform::show_message_box(platform::BoxKind::Error, title, reason);
    return 1;
}

}  // namespace

void register_resources() {
    static std::once_flag once;
    // Builds the bundle from the compiled-in data and registers it with GIO.
    std::call_once(once, [] { tvk_resources_register_resource(); });
}

int run_app(const StartHooks& hooks) {
    register_resources();
    Glib::setenv("SPDLOG_LEVEL", "debug", true);

    std::filesystem::path logs;
    std::optional<log::LogFileGuard> log_file;
    try {
        logs = state::APP_DATA_DIR() / "logs";
    } catch (const std::exception& e) {
        return stop_before_window(e.what());
    }
    if (auto installed = log::install_log_file(logs / "latest.log")) {
        log_file.emplace(std::move(*installed));
    } else {
        return stop_before_window(installed.error());
    }
    crash::install_crash_handler(logs);
    // glibmm catches what a C++ signal handler throws; make that a fatal failure like any other.
    Glib::add_exception_handler([] { std::terminate(); });
    logger()->debug("Starting, data folder {}", logs.parent_path().string());
    // What a save killed half-way left behind in the data folder.
    if (const auto removed = platform::remove_stale_temporaries(logs.parent_path()); removed > 0)
        logger()->info("Removed {} temporary files of interrupted saves", removed);

    AppModel model = AppModel::create();
    logger()->debug("Root model created, title \"{}\"", model.title);
    const bool dark = state::read_dark_theme().value_or(false);
    model.theme_icon = dark ? "light-mode-symbolic" : "dark-mode-symbolic";

    Gtk::init_gtkmm_internals();
    GtkApplication* app = GTK_APPLICATION(g_object_new(ADW_TYPE_APPLICATION, nullptr));
    g_application_set_application_id(G_APPLICATION(app), APPLICATION_ID);
    g_application_set_flags(G_APPLICATION(app), G_APPLICATION_NON_UNIQUE);
    g_application_set_resource_base_path(G_APPLICATION(app), RESOURCE_BASE_PATH);

    int status = 0;
    {
        gtk_init();
        adw_init();
        gtk::GuiEffects effects([] { return lang::tr("WARNING"); });
        // Where the system has message boxes of its own (MessageBoxW), those are the boxes.
        std::optional<gtk::GtkMessageBoxes> boxes;
        if (!platform::detail::has_native_box()) boxes.emplace();
        // The root owns the worker, which starts here.
        component::Controller<AppModel> root(std::move(model), effects.effects());
        root.on_quit([app] { g_application_quit(G_APPLICATION(app)); });

        // The C++ view of the libadwaita object, so that a hidden window leaves the application.
        Glib::RefPtr<Gtk::Application> gapp = Glib::wrap(app, true);
        gapp->signal_activate().connect([&] {
            Gtk::Window& window = *root.widgets().window;
            gapp->add_window(window);
            window.set_name("main");
            log_widgets_if_asked();
            if (hooks.before_present) hooks.before_present(window, root.model());
            window.present();
            after_first_frame(window, [&hooks, &window] {
                logger()->debug("First frame drawn");
                // A large stored logo takes seconds to decode: not at the first export.
                exports::pdf::prefetch_logo(state::stored_logo_path());
                if (hooks.first_frame) hooks.first_frame(window);
            });
        });

        if (dark) apply_theme(false, effects.effects());
        load_css();
        status = g_application_run(G_APPLICATION(app), 0, nullptr);
        logger()->debug("Main loop ended with status {}", status);
        // Tasks waiting for a box nobody can close any more go on, so that dropping the root
        // can join them.
        boxes.reset();
    }
    g_object_unref(app);
    log_file.reset();  // writes out what is still queued
    return status;
}

}  // namespace tvk310_exporter::app
