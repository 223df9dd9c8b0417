#pragma once
// The inspection-report form that the user completes before a PDF export. It lives in memory
// only: REPORT_FORM keeps the last edited form together with the auto test it belongs to, and
// the forms of the other auto tests opened in this run are kept beside it, each by its key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "platform/clock.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::report {

struct StandardEntry {
    bool checked = false;
    std::string standard;
    friend bool operator==(const StandardEntry&, const StandardEntry&) = default;
};

struct Instrument {
    std::string model;
    std::string serial_number;
    friend bool operator==(const Instrument&, const Instrument&) = default;
};

struct ReportForm {
    std::string client_code;
    std::string client_name;
    std::string report_number;
    std::string order_number;
    std::string contractor_address;
    std::string contractor_contact_details;
    std::string client;  // the client's address
    std::string client_representative;
    std::string description;
    std::array<bool, 2> type_of_equipment{};    // MACH, SWITCH
    std::array<bool, 4> reason_for_the_test{};  // first inspection, service, periodic, other
    std::array<StandardEntry, 3> test_in_accordance_with{};
    std::string start_of_testing;
    std::string end_of_testing;
    std::array<std::optional<Instrument>, 3> used_instruments{};
    std::string date_of_next_inspection;
    std::array<bool, 2> results{};  // no faults found, faults found: at most one is set
    std::string notes;
    std::string attachments;
    std::string location;
    std::string date;
    std::array<bool, 2> client_confirmation{};
    std::array<bool, 2> operator_confirmation{};
    friend bool operator==(const ReportForm&, const ReportForm&) = default;
};

// Which auto test a stored form belongs to. The two texts are kept apart: joined, code "12"
// with name "3" would be the same test as code "1" with name "23".
struct FormKey {
    std::string code;
    std::string name;
    friend auto operator<=>(const FormKey&, const FormKey&) = default;
};
FormKey form_key(const models::autos::Auto& test);

// Empty until a form is built; then the key and the form as last edited.
state::Guarded<std::optional<std::pair<FormKey, ReportForm>>>& REPORT_FORM();

// Empties REPORT_FORM and forgets the forms kept for the other auto tests.
void forget_report_forms();

// Sets the field called `name` (one of the 23 member names; any other is a programming error:
// std::logic_error "Unknown field name: <name>") from `value`, then store_report_form(form).
// Text fields take the value as it is. The groups take "<index>;<rest>", cut at the first ";"
// only; a value without ";", with an index that is not a decimal number or beyond the group,
// changes nothing:
//   type_of_equipment, reason_for_the_test, client_confirmation, operator_confirmation:
//     rest "true" or "false" sets that entry (other texts change nothing);
//   results: entry index takes the state and the other entry is cleared;
//   test_in_accordance_with: rest "<state>:_:<standard>", cut at the first ":_:" only; state
//     "true" checks it, any other text unchecks it; without ":_:" the entry becomes unchecked
//     and empty;
//   used_instruments: rest "<model>:_:<serial>" (first ":_:"); without ":_:" the entry is none.
void set_form_field(ReportForm& form, std::string_view name, std::string value);

// Replaces the stored form by a copy of `form`, keeping the stored key; false (and nothing
// stored) when REPORT_FORM is empty.
bool store_report_form(const ReportForm& form);

// The report number of a last measurement at Unix time `seconds`: day, month, the year without
// its first two characters, hour, minute and second in local time, each pair with two digits
// ("070324140509"). Nothing when local time cannot represent the instant or the local year has
// fewer than two digits.
std::optional<std::string> report_number(std::int64_t seconds);

// Pre-fills a form from the measurements of the auto test, the chosen tester (SELECTED_SERIAL,
// "<model> - <serial>"), today's local date (by `clock`), the two default standards
// where their text is empty, and the client's code and name. Each field goes through
// set_form_field; what cannot be known stays as it was.
void fill_report_defaults(ReportForm& form, const models::clients::Client& client,
                          const models::autos::AutoWrapper& test, platform::Clock& clock);

ReportForm apply_report_preferences(ReportForm form, const ReportPreferences& preferences);
ReportForm apply_client_preferences(ReportForm form, const ClientPreferences& preferences);

// The form for exporting `test`: the stored one when it belongs to the same auto test, else the
// one kept from an earlier opening of that auto test in this run, else a new one (defaults,
// both preference copies, fill_report_defaults). The form it replaces in REPORT_FORM is kept
// under its own key, so switching between auto tests loses no edit.
ReportForm open_report_form(const models::autos::AutoWrapper& test,
                            const models::clients::Client& client, platform::Clock& clock);

// The first `max_lines` lines of `text` joined with LF; CR LF counts as one line break and a
// final line break starts no further line.
std::string limit_lines(std::string_view text, std::uint64_t max_lines);

// `text` with every line past the first `max_lines` joined to the line before it with ", ", so
// that it has at most `max_lines` lines and keeps every character; an empty line past them adds
// nothing. Line breaks are LF, CR LF, a lone CR and U+2029, as a GTK text buffer counts lines;
// the breaks that stay are kept as they are.
std::string join_lines_past(std::string_view text, std::uint64_t max_lines);

// A text box of `max_lines` lines after an edit, the cursor at byte `cursor` of `text`.
struct FoldedLines {
    std::string text;
    std::size_t cursor = 0;  // bytes, behind the same character as before
    friend bool operator==(const FoldedLines&, const FoldedLines&) = default;
};

// What the box shows instead of `text`, or none when it stays as it is. Lines past the limit
// that hold text are joined (join_lines_past). When those past the limit are all empty they are
// dropped, so Enter at the end of the last line changes nothing that shows.
std::optional<FoldedLines> fold_lines_past(std::string_view text, std::size_t cursor,
                                           std::uint64_t max_lines);

}  // namespace tvk310_exporter::report
