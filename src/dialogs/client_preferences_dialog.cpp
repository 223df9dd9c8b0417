/*
 * Builds the client preferences window around a ClientPreferencesWindow that owns itself through
 * its self pointer until the idle after it hides. Each edit goes into a guarded copy of
 * CLIENT_PREFERENCES through the text rows' store handlers. An import reads a .cprefs file, checks
 * on a scratch copy that the result would fit, then feeds its texts through those same rows.
 * Export and OK send the copy as it stands, and a failed send ends the process through
 * crash::fail.
 */
#include "dialogs/client_preferences_dialog.hpp"

#include <filesystem>
#include <string>
#include <utility>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/textbuffer.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "crash/crash.hpp"
#include "dialogs/chosen_file.hpp"
#include "dialogs/form_widgets.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "platform/file_name.hpp"
#include "text/shown_name.hpp"

namespace tvk310_exporter::dialogs {

using lang::tr;

namespace {

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;

struct ClientPreferencesWindow {
    // Cleared by the release step after the window hides; the last shared_ptr is moved out there,
    // which destroys the struct, window included.
    std::shared_ptr<ClientPreferencesWindow> self;  // the window keeps its state until closed
    Gtk::Window window;
    SharedClientPreferences copy;
    ClientPreferencesSends sends;
    component::Effects effects;
    // Widgets owned by the window through make_managed; these raw pointers stay valid as long as
    // the struct does.
    Gtk::Label* source = nullptr;
    Gtk::TextView* client = nullptr;
    Gtk::TextView* representative = nullptr;
};

void send_or_fail(const SendClientPreferences& send, report::ClientPreferences preferences) {
    // A failed send is not retried: it ends the process.
    if (!send(std::move(preferences))) crash::fail("Failed to send new preferences to the main!");
}

void on_cprefs_chosen(ClientPreferencesWindow& w, const platform::ChooserAnswer& answer) {
    const auto choice = chosen_file(answer);
    // A cancel, a location with no local path, or a path that cannot be made canonical all end
    // here without a message.
    if (!choice.path) return;
    if (platform::wrong_extension(*choice.path, {"cprefs"})) {
        w.effects.warning_box().show(
            lang::invalid_file_type_text(choice.path->filename(), {"cprefs"}));
        return;
    }
    // A file that does not read changes nothing, and the user is told which and why.
    auto imported = report::import_client_preferences(*choice.path);
    if (!imported) {
        logger()->error("Failed to import {}: {}", choice.path->string(), imported.error());
        w.effects.warning_box().show(lang::file_failure_text(
            lang::tr_filled("FILE_NOT_IMPORTED", text::shown_path(choice.path->filename())),
            imported.error()));
        return;
    }
    // Decoded lossily, so that any file name can be recorded, even one that is not valid UTF-8.
    std::string name = path_text_lossy(choice.path->filename());
    // What the rows would keep of the file must still be read back at the next start.
    auto kept = w.copy->get();
    kept.imported_from = name;
    for (auto [field, text] :
         {std::pair{"client", &imported->client},
          std::pair{"client_representative", &imported->client_representative}})
        report::set_client_preference(kept, field,
                                      report::limit_lines(report::join_lines_past(*text, 3), 3));
    // The check runs on a scratch copy, so a file that is too long leaves both the real copy and
    // the rows untouched.
    if (!report::client_preferences_fit(kept)) {
        w.effects.warning_box().show(tr("CLIENT_TEXT_TOO_LONG"));
        return;
    }
    w.copy->lock()->imported_from = std::move(name);
    show_imported_from(*w.copy->lock(), *w.source);
    // Each change stores through the row's own handler, lines past the third joined to it; both
    // are emptied first, so that neither new text is weighed with the other's old one.
    w.client->get_buffer()->set_text("");
    w.representative->get_buffer()->set_text("");
    w.client->get_buffer()->set_text(imported->client);
    w.representative->get_buffer()->set_text(imported->client_representative);
}

void import_client_preferences(ClientPreferencesWindow& w) {
    platform::ChooserRequest request;
    request.action = platform::ChooserAction::Open;
    request.title = tr("IMPORT");
    request.filters = {{"Client preferences", {"cprefs"}, {}}};
    request.kind = platform::FileKind::ClientPreferences;
    // Held weakly, so a chooser that answers after the window was released does nothing instead of
    // touching freed state.
    std::weak_ptr<ClientPreferencesWindow> weak = w.self;
    w.effects.file_chooser().choose(std::move(request), [weak](platform::ChooserAnswer answer) {
        if (auto w = weak.lock()) on_cprefs_chosen(*w, answer);
    });
}

void export_client_preferences(ClientPreferencesWindow& w) {
    // Exports the copy with its unsaved edits, not the stored preferences.
    send_or_fail(w.sends.export_, w.copy->get());
}

void confirm_client_preferences(ClientPreferencesWindow& w) {
    send_or_fail(w.sends.save, w.copy->get());
    // Closing only hides the window, which then releases itself on the next idle.
    w.window.close();
}

}  // namespace

void show_imported_from(const report::ClientPreferences& preferences, Gtk::Label& label) {
    label.set_text(preferences.imported_from
                       ? tr("IMPORTED_FROM") + ": " + *preferences.imported_from
                       : std::string());
}

std::pair<Gtk::TextView*, Gtk::Box*> client_preference_row(
    const SharedClientPreferences& copy, int line_height, const std::string& label,
    const std::string& value, const std::string& field, component::Effects effects) {
    // The store handler writes straight into the shared copy. The keeps handler first tries the
    // text on a scratch copy; when the result would no longer fit, it refuses the insert and shows
    // the warning.
    auto* view = limited_text_view(
        line_height, value, 3,
        [copy, field](std::string text) {
            report::set_client_preference(*copy->lock(), field, std::move(text));
        },
        [copy, field, effects](const std::string& text) {
            auto kept = copy->get();
            report::set_client_preference(kept, field, text);
            if (report::client_preferences_fit(kept)) return true;
            effects.warning_box().show(tr("CLIENT_TEXT_TOO_LONG"));
            return false;
        });
    view->set_name(field);
    return {view, preference_row(label, *view)};
}

Gtk::Window& client_preferences_dialog(ClientPreferencesSends sends, component::Effects effects) {
    // The struct owns itself through self, and w stays a raw pointer so that the lambdas below do
    // not keep it alive.
    auto owner = std::make_shared<ClientPreferencesWindow>();
    auto* w = owner.get();
    w->self = std::move(owner);
    // Read once, so the copy, the source label and both rows start from the same preferences.
    const auto preferences = report::CLIENT_PREFERENCES().get();
    w->copy = std::make_shared<state::Guarded<report::ClientPreferences>>(preferences);
    w->sends = std::move(sends);
    w->effects = effects;

    auto* main_box = preference_window(w->window, tr("CLIENT_SETTINGS"));
    // The height of one line of text, used to make each text view three lines tall.
    const int line_height = text_height_of_x(*main_box);

    auto* file_line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* import = Gtk::make_managed<Gtk::Button>(tr("IMPORT"));
    auto* export_ = Gtk::make_managed<Gtk::Button>(tr("EXPORT"));
    import->set_hexpand(true);
    import->set_name("import");
    export_->set_name("export");
    export_->set_hexpand(true);
    import->signal_clicked().connect([w] { import_client_preferences(*w);
});
export_->signal_clicked().connect([w] { export_client_preferences(*w); });
file_line->append(*import);
file_line->append(*export_);
main_box->append(*file_line);

w->source = Gtk::make_managed<Gtk::Label>();
w->source->set_margin_bottom(20);
w->source->set_hexpand(true);
w->source->set_halign(Gtk::Align::START);
show_imported_from(preferences, *w->source);
main_box->append(*w->source);

auto [client, client_row] = client_preference_row(w->copy, line_height, tr("CLIENT"),
                                                  preferences.client, "client", effects);
auto [representative, representative_row] =
    client_preference_row(w->copy, line_height, tr("CLIENT_REPRESENTATIVE"),
                          preferences.client_representative, "client_representative", effects);
// Kept for the import, which sets their buffers so that the rows' own handlers store the new text.
w->client = client;
w->representative = representative;
main_box->append(*client_row);
main_box->append(*representative_row);

// OK sends the copy and closes; CANCEL only closes, so the copy is dropped along with the struct.
auto* buttons = cancel_ok_row(w->window, [w] { confirm_client_preferences(*w); });
buttons->set_margin_top(50);
main_box->append(*buttons);

// Moving self into a local destroys the struct when this lambda returns. That happens on the idle
// after the hide, not inside GTK's hide handling.
release_when_hidden(w->window, [w] { auto last = std::move(w->self); });
w->window.present();
return w->window;
}  // namespace tvk310_exporter::dialogs

}  // namespace tvk310_exporter::dialogs
