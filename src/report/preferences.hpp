#pragma once
// The report preferences ("config.toml") and the client preferences
// ("current_client_selection.ron", and ".cprefs" files that users exchange), with their
// process-wide copies.
//
// "config.toml", exactly, each line ending in LF:
//   contractor_address = "..."
//   contractor_contact_details = "..."
//   logo_display_filename = "..."        (only when a logo is chosen)
// The values are TOML basic strings: \" \\ \b \t \n \f \r, and \u00XX for every other control
// character and DEL, which TOML does not allow raw; everything else stays as it is.
//
// "current_client_selection.ron", one line, no final line break:
//   (client:"...",client_representative:"...",imported_from:None)   or  ...:Some("..."))
//
// ".cprefs", compact JSON, one line:
//   {"client":"...","client_representative":"...","imported_from":null}   or  ...:"...")
//
// Reading, the same for all three: the two texts must be there, the optional name may be
// missing or none/null; any order; unknown keys are skipped; a key given twice or a value of
// the wrong kind rejects the whole text. A ".cprefs" may also be a JSON array of the three
// values, and may begin with one byte-order mark (written by editors, never by the export); a
// RON text may carry the name `ClientPreferences`, blanks and comments.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::report {

struct ReportPreferences {
    std::string contractor_address;
    std::string contractor_contact_details;
    std::optional<std::string> logo_display_filename;  // the chosen logo's file name, for display
    friend bool operator==(const ReportPreferences&, const ReportPreferences&) = default;
};

struct ClientPreferences {
    std::string client;  // the client's address
    std::string client_representative;
    std::optional<std::string> imported_from;  // the ".cprefs" file name last imported
    friend bool operator==(const ClientPreferences&, const ClientPreferences&) = default;
};

// Text forms. The readers give the reason a text is rejected.
std::string report_preferences_toml(const ReportPreferences& preferences);
std::expected<ReportPreferences, std::string> read_report_preferences_toml(std::string_view text);
std::expected<ClientPreferences, std::string> read_client_preferences_toml(std::string_view text);
std::string client_preferences_ron(const ClientPreferences& preferences);
std::expected<ClientPreferences, std::string> read_client_preferences_ron(std::string_view text);
std::string client_preferences_cprefs(const ClientPreferences& preferences);
std::expected<ClientPreferences, std::string> read_client_preferences_cprefs(std::string_view text);

// "config.toml" in the data folder; the default record when it is missing, unreadable, not
// UTF-8 or rejected. Nothing is written.
ReportPreferences load_report_preferences();
// Replaces "config.toml" in the data folder through `files` (see write_file: a failure keeps the
// old file).
std::expected<void, std::string> save_report_preferences(const ReportPreferences& preferences,
                                                         platform::Files& files);

// The file at `path`: RON when its extension is exactly "ron", else TOML with the same keys;
// the default record when it is missing, unreadable, not UTF-8 or rejected.
ClientPreferences load_client_preferences(const std::filesystem::path& path);
// Whether the RON form of `preferences` is within what its reader takes (ron::MAX_FILE_TEXT),
// so that what is stored comes back at the next start. The client preferences window keeps no
// text beyond it.
bool client_preferences_fit(const ClientPreferences& preferences);
// Replaces the file at `path` with the RON form, through `files`; refuses, keeping the old file,
// preferences that do not fit.
std::expected<void, std::string> save_client_preferences(const std::filesystem::path& path,
                                                         const ClientPreferences& preferences,
                                                         platform::Files& files);
// The data folder's "current_client_selection.ron".
std::filesystem::path client_preferences_path();

// A ".cprefs" file for the import; a file that cannot be read or is not UTF-8 fails like
// broken JSON.
std::expected<ClientPreferences, std::string> import_client_preferences(
    const std::filesystem::path& path);

// `name` is "contractor_address" or "contractor_contact_details" (report), "client" or
// "client_representative" (client); any other name is a programming error: std::logic_error.
void set_report_preference(ReportPreferences& preferences, std::string_view name,
                           std::string value);
void set_client_preference(ClientPreferences& preferences, std::string_view name,
                           std::string value);

// Created at first use from load_report_preferences() and from load_client_preferences() of
// client_preferences_path().
state::Guarded<ReportPreferences>& REPORT_PREFERENCES();
state::Guarded<ClientPreferences>& CLIENT_PREFERENCES();

}  // namespace tvk310_exporter::report
