// Pictures of the three settings windows for looking at them: light and dark, the report settings
// window also in Czech and scrolled to its end. Run under Xvfb from the build folder (the
// translation databases are read from the working directory):
//   report_window_shots OUTPUT_FOLDER
#include <adwaita.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/init.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "app/snapshot.hpp"
#include "app/theme.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/gtk_start.hpp"
#include "lang/lookup.hpp"
#include "report/form.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"
#include "support/data_folder.hpp"
#include "support/effects.hpp"
#include "support/frames.hpp"
#include "support/main_loop.hpp"

using namespace tvk310_exporter;

namespace {

// Drawn, with no picture still being decoded for a preview.
void settle(Gtk::Window& window) {
    // Polls until no visible, spinning spinner is left anywhere in the window's tree, then waits
    // one more frame so the picture shows the settled drawing. `found` is declared inside the
    // predicate, so it starts empty on every poll.
    test::iterate_until([&] {
        GtkWidget* found = nullptr;
        // A std::function is used because the walk calls itself, and a lambda cannot name itself.
        std::function<void(GtkWidget*)> look = [&](GtkWidget* w) {
            // A spinner that is hidden or stopped does not hold the picture back; only one that is
            // both visible and spinning does.
            if (GTK_IS_SPINNER(w) && gtk_widget_get_visible(w) &&
                gtk_spinner_get_spinning(GTK_SPINNER(w)))
                found = w;
            for (GtkWidget* c = gtk_widget_get_first_child(w); c;
                 c = gtk_widget_get_next_sibling(c))
                look(c);
        };
        look(GTK_WIDGET(window.gobj()));
        return found == nullptr;
    });
    test::next_frame(window);
}

// Searches depth first in child order, starting with `root` itself, and returns the first button
// whose label matches exactly, or nullptr. The callers below use the result without checking it,
// so the label must be present.
Gtk::Button* find_button(Gtk::Widget& root, const std::string& label) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root);
        button && button->get_label().raw() == label)
        return button;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* button = find_button(*child, label)) return button;
    return nullptr;
}

// The box that OK in the report preferences raises for `file`, as the program's warning box shows
// it (gtk/message_box.cpp).
Gtk::Window& logo_refusal_box(test::RecordedEffects& effects, const std::filesystem::path& file) {
    // The send callback always reports success, so the text shown comes from the warning the
    // dialog records through `effects`.
    auto ok = [](auto, auto) -> std::expected<void, component::SendError> { return {}; };
    Gtk::Window& preferences = dialogs::report_preferences_dialog(ok, effects.effects());
    settle(preferences);
    // Clicking opens the recorded file chooser, and accept() hands `file` back to the dialog as if
    // the user had picked it.
    g_signal_emit_by_name(find_button(preferences, lang::tr("CHOOSE_FILE"))->gobj(), "clicked");
    effects.file_chooser.accept(file);
    settle(preferences);
    g_signal_emit_by_name(find_button(preferences, lang::tr("OK"))->gobj(), "clicked");
    // The latest recorded warning is read after OK is clicked.
    const std::string text = effects.warning_box.texts().back();
    // The preferences window is closed and a separate modal warning dialog shows the recorded
    // text, so the picture holds only the box. shoot() later closes that box.
    preferences.close();
    auto* box = new Gtk::MessageDialog(lang::tr("WARNING"), false, Gtk::MessageType::WARNING,
                                       Gtk::ButtonsType::OK, true);
    box->set_title(lang::tr("WARNING"));
    box->set_secondary_text(text);
    box->show();
    return *box;
}

// Settles the window, saves it as a PNG and prints the path with the pixel size. It then closes
// the window and waits until it is unmapped, so the next shot starts without it on screen.
void shoot(Gtk::Window& window, const std::filesystem::path& png) {
    settle(window);
    auto pic = test::snapshot(GTK_WIDGET(window.gobj()), png.string());
    std::printf("%s %dx%d\n", png.c_str(), pic.width, pic.height);
    window.close();
    test::iterate_until([&] { return !window.get_mapped(); });
}

// Returns the first text view in depth-first child order, with `root` itself checked first, or
// nullptr if there is none.
Gtk::TextView* first_text_view(Gtk::Widget& root) {
    if (auto* view = dynamic_cast<Gtk::TextView*>(&root)) return view;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* view = first_text_view(*child)) return view;
    return nullptr;
}

// Enter and a fourth line typed at the end of the first field, as the keys would.
Gtk::Window& with_fourth_line(Gtk::Window& window) {
    // The window is expected to contain a text view.
    auto* view = first_text_view(window);
    auto buffer = view->get_buffer();
    // The cursor goes to the end before the two key-like inserts, so the existing text gains a
    // line break and then "Line four". Focus is grabbed so the shot shows the field as focused.
    buffer->place_cursor(buffer->end());
    g_signal_emit_by_name(view->gobj(), "insert-at-cursor", "\n");
    g_signal_emit_by_name(view->gobj(), "insert-at-cursor", "Line four");
    view->grab_focus();
    return window;
}

models::autos::AutoWrapper an_auto_test() {
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.code = "12";
    wrapper.auto_.name = "Lis CP-250";
    models::autos::StepHolder step;
    models::autos::MeasurementHolder m;
    // A fixed time stamp, so every run draws the same content.
    m.measurement.date_time = 1760000000;
    step.step.measurement.push_back(m);
    wrapper.auto_.step_holder.push_back(step);
    return wrapper;
}

}  // namespace

int main(int argc, char** argv) {
    // With anything other than exactly one argument, the usage line is printed and the program
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    test::DataFolder home({.ports = false});
    test::start_gtk_with_icons();
    // A stored logo for the preview: a blue square with a white band.
    GdkPixbuf* logo = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 200, 200);
    gdk_pixbuf_fill(logo, 0x2050a0ff);
    // The sub-pixbuf shares pixels with `logo`, so filling it paints rows 80 to 119 of the logo.
    // Unreferencing it drops only that view.
    GdkPixbuf* band = gdk_pixbuf_new_subpixbuf(logo, 0, 80, 200, 40);
    gdk_pixbuf_fill(band, 0xffffffff);
    g_object_unref(band);
    // The file is saved under the name the report preferences below refer to.
    gdk_pixbuf_save(logo, (state::APP_DATA_DIR() / "logo.jpg").c_str(), "jpeg", nullptr, nullptr);
    g_object_unref(logo);
    test::RecordedEffects effects;
    // A logo file above the size bound (sparse: the zeros take no disk).
    const auto big = state::APP_DATA_DIR() / "Firmenlogo groß.jpg";
    std::filesystem::copy_file(state::APP_DATA_DIR() / "logo.jpg", big);
    // 80 << 20 = 83,886,080 bytes (80 MiB). The resize pads the copy with zeros.
    std::filesystem::resize_file(big, std::uintmax_t{80} << 20);
    // This callback always succeeds. It is used as-is for both client preference callbacks and is
    // wrapped for the report preferences, whose callback takes two arguments.
    auto ok = [](auto) -> std::expected<void, component::SendError> { return {}; };

    state::SELECTED_SERIAL().set(state::QzSerialInfo{"TVK-310 - 240017", "COM3"});
    report::REPORT_PREFERENCES().set({"Elektro Servis s.r.o.\nPrůmyslová 12\n301 00 Plzeň",
                                      "Ing. Jan Novák\n+420 123 456 789", "logo.jpg"});
    report::CLIENT_PREFERENCES().set(
        {"Strojírny a.s.\nHlavní 1\n110 00 Praha", "Petr Dvořák", "strojirny.cprefs"});
    platform::SystemClock clock;
    models::clients::Client client;
    client.code = "C-17";
    client.name = "Strojírny a.s.";

    auto* style = adw_style_manager_get_default();
    // Each pass switches the colour scheme, reloads the CSS and takes the same five shots with a
    // "light" or "dark" suffix.
    for (bool dark : {false, true}) {
        adw_style_manager_set_color_scheme(
            style, dark ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
        app::load_css();  // as the theme switch does: the sheet of the new appearance on top
        const std::string suffix = dark ? "dark" : "light";
        shoot(dialogs::report_settings_dialog(
                  an_auto_test(), client, false, clock,
                  [] { return std::expected<void, component::SendError>{}; }),
              out / ("report_settings_" + suffix + ".png"));
        shoot(dialogs::report_preferences_dialog([ok](auto p, auto) { return ok(p); },
                                                 effects.effects()),
              out / ("report_preferences_" + suffix + ".png"));
        shoot(dialogs::client_preferences_dialog({ok, ok}, effects.effects()),
              out / ("client_preferences_" + suffix + ".png"));
        // Builds the box from the warning the oversized file raises.
        shoot(logo_refusal_box(effects, big), out / ("logo_too_large_" + suffix + ".png"));
        shoot(with_fourth_line(dialogs::client_preferences_dialog({ok, ok}, effects.effects())),
              out / ("client_preferences_fourth_line_" + suffix + ".png"));
    }
    // Back to light before the Czech shots. The report forms are forgotten after the language
    // switch, in the same order WindowTest::SetUp uses.
    adw_style_manager_set_color_scheme(style, ADW_COLOR_SCHEME_FORCE_LIGHT);
    app::load_css();
    lang::set_language(lang::Language::CZE);
    report::forget_report_forms();
    shoot(
        dialogs::report_settings_dialog(an_auto_test(), client, false, clock,
                                        [] { return std::expected<void, component::SendError>{}; }),
        out / "report_settings_czech.png");
    // Scrolled to the standards and instruments, to the dates, and to the end.
    for (auto [part, name] :
         {std::pair{0.4, "middle"}, std::pair{0.62, "dates"}, std::pair{1.0, "end"}}) {
        // Each scroll position needs a fresh window, because shoot() closes the one it is given.
        auto& window = dialogs::report_settings_dialog(an_auto_test(), client, false, clock, [] {
            return std::expected<void, component::SendError>{};
        });
        // The window is settled first, so the adjustment's upper bound reflects the laid-out
        // content.
        settle(window);
        // The window's direct child is taken to be the scrolled window.
        auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window.get_child());
        auto adjustment = scrolled->get_vadjustment();
        // part × (upper − page size) scales into the scrollable range. For example, with upper
        // 2000 and page 600, 0.4 gives 560 and 1.0 gives 1400, the very bottom.
        adjustment->set_value(part * (adjustment->get_upper() - adjustment->get_page_size()));
        shoot(window, out / (std::string("report_settings_czech_scrolled_") + name + ".png"));
    }
    return 0;
}
