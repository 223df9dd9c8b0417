#pragma once
// The client header's client preferences window: the client and the client representative,
// filled by hand or from a ".cprefs" file (IMPORT), handed to the ".cprefs" export (EXPORT). It
// edits a private copy of CLIENT_PREFERENCES; OK hands the copy on to be stored, CANCEL and the
// title bar discard it.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "component/component.hpp"
#include "component/effects.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace Gtk {
class Box;
class Label;
class TextView;
class Window;
}  // namespace Gtk

namespace tvk310_exporter::dialogs {

// The client header's SaveClientPreferences and ExportClientPreferences. Neither can fail while
// the header exists: a failure is fatal ("Failed to send new preferences to the main!").
using SendClientPreferences =
    std::function<std::expected<void, component::SendError>(report::ClientPreferences)>;
struct ClientPreferencesSends {
    SendClientPreferences save;
    SendClientPreferences export_;
};

using SharedClientPreferences = std::shared_ptr<state::Guarded<report::ClientPreferences>>;

// A self-owning window (dialogs/dialogs.hpp); the open dialog and the warning box go through
// `effects`.
Gtk::Window& client_preferences_dialog(ClientPreferencesSends sends, component::Effects effects);

// A label and a text view bound to `field` ("client" or "client_representative") of the copy;
// at most 3 lines, later ones joined to the third. A text that would make the copy too large to
// be read back from "current_client_selection.ron" (report::client_preferences_fit) is not taken:
// the field keeps what it has and `effects`' warning box says CLIENT_TEXT_TOO_LONG. Gives the
// text view (for the import) and the row.
std::pair<Gtk::TextView*, Gtk::Box*> client_preference_row(
    const SharedClientPreferences& copy, int line_height, const std::string& label,
    const std::string& value, const std::string& field, component::Effects effects);

// The source label: IMPORTED_FROM, ": " and the name, or empty when nothing was imported.
void show_imported_from(const report::ClientPreferences& preferences, Gtk::Label& label);

}  // namespace tvk310_exporter::dialogs
