#include "gtk/native_file_chooser.hpp"

#include <system_error>

#include <gio/gio.h>
#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/filefilter.h>
#include <gtkmm/init.h>

namespace tvk310_exporter::gtk {
namespace {

// GLib's file names are UTF-8 on Windows, where a path made from a plain string would read it in
// the ANSI code page, and the native encoding elsewhere.
std::filesystem::path from_glib(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}
std::string to_glib(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::filesystem::path start_folder(const std::optional<std::filesystem::path>& documents,
                                   const std::filesystem::path& home) {
    std::error_code error;
    if (documents && std::filesystem::is_directory(*documents, error)) return *documents;
    return home;
}

std::filesystem::path documents_folder() {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    return start_folder(documents ? std::optional(from_glib(documents)) : std::nullopt,
                        from_glib(g_get_home_dir()));
}

void NativeFileChooser::choose(platform::ChooserRequest request,
                               platform::ChooserCallback on_answer) {
    Gtk::init_gtkmm_internals();
    const GtkFileChooserAction action = request.action == platform::ChooserAction::Save
                                            ? GTK_FILE_CHOOSER_ACTION_SAVE
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
    // No parent window; no title unless one is asked for.
    auto dialog = Glib::wrap(
        gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(),
                                    nullptr, action, nullptr, nullptr));
    dialog->set_modal(true);
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        const auto& f = request.filters[i];
        auto filter = Gtk::FileFilter::create();
        filter->set_name(f.name);
        for (const auto& suffix : f.suffixes) filter->add_suffix(suffix);
        for (const auto& pattern : f.patterns) filter->add_pattern(pattern);
        dialog->add_filter(filter);
        if (i == 0) dialog->set_filter(filter);
    }
    if (request.folder) {
        // A folder that cannot be entered leaves the toolkit's choice.
        GFile* folder = g_file_new_for_path(to_glib(*request.folder).c_str());
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog->gobj()), folder, nullptr);
        g_object_unref(folder);
    }
    if (request.suggested_name && request.action == platform::ChooserAction::Save)
        dialog->set_current_name(*request.suggested_name);

    // The dialog keeps itself through the handler until it has answered; it is let go outside
    // its own signal.
    auto* keep = new Glib::RefPtr<Gtk::FileChooserNative>(dialog);
    dialog->signal_response().connect([keep, on_answer = std::move(on_answer)](int response) {
        platform::ChooserAnswer answer;
        answer.response = response == Gtk::ResponseType::ACCEPT ? platform::ChooserResponse::Accept
                                                                : platform::ChooserResponse::Cancel;
        if (auto file = (*keep)->get_file()) {
            platform::ChosenFile chosen{file->get_uri(), std::nullopt};
            if (std::string path = file->get_path(); !path.empty()) chosen.path = from_glib(path);
            answer.file = std::move(chosen);
        }
        Glib::signal_idle().connect_once([keep] { delete keep; });
        on_answer(std::move(answer));
    });
    dialog->show();
}

}  // namespace tvk310_exporter::gtk
