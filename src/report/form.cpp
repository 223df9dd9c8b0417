/*
 * Keeps the report form under edit together with the key of its auto test, sets its fields by name
 * from the text the windows send, and fills a new form from preferences, the test's dates, the
 * selected serial and the clock. REPORT_FORM holds the current form, and kept_forms keeps the
 * others for the run; open_report_form moves forms between the two. Every set_form_field also
 * writes the whole form back into REPORT_FORM when one is stored. A second part folds multi-line
 * text for boxes with a line limit, counting lines as a GTK text buffer does.
 */
#include "report/form.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "convert/format.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

using report::ReportForm;

// The names by which the windows set the fields.
TVK_RECORD(ReportForm, TVK_FIELD(client_code), TVK_FIELD(client_name), TVK_FIELD(report_number),
           TVK_FIELD(order_number), TVK_FIELD(contractor_address),
           TVK_FIELD(contractor_contact_details), TVK_FIELD(client),
           TVK_FIELD(client_representative), TVK_FIELD(description), TVK_FIELD(type_of_equipment),
           TVK_FIELD(reason_for_the_test), TVK_FIELD(test_in_accordance_with),
           TVK_FIELD(start_of_testing), TVK_FIELD(end_of_testing), TVK_FIELD(used_instruments),
           TVK_FIELD(date_of_next_inspection), TVK_FIELD(results), TVK_FIELD(notes),
           TVK_FIELD(attachments), TVK_FIELD(location), TVK_FIELD(date),
           TVK_FIELD(client_confirmation), TVK_FIELD(operator_confirmation));

// set_form_field reads the table directly rather than through fields_of, so the coverage check is
// made here.
static_assert(field_count<ReportForm> == aggregate_arity<ReportForm>(),
              "field table does not cover the form");

}  // namespace tvk310_exporter::record

namespace tvk310_exporter::report {
namespace {

constexpr std::string_view kPieceSeparator = ":_:";

// fmt::localtime throws fmt::format_error when the conversion fails; that becomes none.
std::optional<std::tm> local_time(std::time_t t) {
    try {
        return fmt::localtime(t);  // localtime_r or localtime_s, whichever the system has
    } catch (const fmt::format_error&) {
        return std::nullopt;
    }
}

// "<index>;<rest>" with the index below `size`, cut at the first ";".
std::optional<std::pair<std::size_t, std::string_view>> indexed(std::string_view value,
                                                                std::size_t size) {
    // With size 3, "2;true" gives {2, "true"}, while "3;true", ";x" and "1a;x" give none.
    const auto semicolon = value.find(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view digits = value.substr(0, semicolon);
    std::uint64_t index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (index >= size) return std::nullopt;
    return std::pair{static_cast<std::size_t>(index), value.substr(semicolon + 1)};
}

// Only the exact lowercase words count; anything else makes set_member ignore the value.
std::optional<bool> state_of(std::string_view text) {
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// The two pieces around the first ":_:".
std::optional<std::pair<std::string_view, std::string_view>> pieces(std::string_view text) {
    const auto at = text.find(kPieceSeparator);
    if (at == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, at), text.substr(at + kPieceSeparator.size())};
}

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// A string member takes the value as given; an array member takes "<index>;<rest>" and changes
// only that index, and a value that does not parse is ignored without error.
template <class Member>
void set_member(Member& member, std::string_view name, std::string value) {
    if constexpr (std::is_same_v<Member, std::string>) {
        member = std::move(value);
    } else {
        static_assert(IsArray<Member>::value);
        using Entry = typename Member::value_type;
        const auto entry = indexed(value, member.size());
        if (!entry) return;
        auto [index, rest] = *entry;
        if constexpr (std::is_same_v<Entry, bool>) {
            const auto state = state_of(rest);
            if (!state) return;
            // The whole results array is cleared before the entry is set, so at most one entry is
            // true at a time.
            if (name == "results") member = {};
            member[index] = *state;
        } else if constexpr (std::is_same_v<Entry, StandardEntry>) {
            // Without the separator the entry becomes a default StandardEntry; a first piece other
            // than "true" gives false.
            const auto split = pieces(rest);
            member[index] = split
                                ? StandardEntry{split->first == "true", std::string(split->second)}
                                : StandardEntry{};
        } else {
            static_assert(std::is_same_v<Entry, std::optional<Instrument>>);
            // With the separator the slot holds an instrument made of the two pieces; without it
            // the slot is emptied.
            const auto split = pieces(rest);
            if (split) {
                member[index] = Instrument{std::string(split->first), std::string(split->second)};
            } else {
                member[index].reset();
            }
        }
    }
}

}  // namespace

FormKey form_key(const models::autos::Auto& test) { return {test.code, test.name}; }

// Holds the form under edit with its key, or none; set_form_field writes through to it while one
// is held.
state::Guarded<std::optional<std::pair<FormKey, ReportForm>>>& REPORT_FORM() {
    static state::Guarded<std::optional<std::pair<FormKey, ReportForm>>> value;
    return value;
}

namespace {
// The forms of the auto tests that are not in REPORT_FORM, for the rest of the run.
state::Guarded<std::map<FormKey, ReportForm>>& kept_forms() {
    static state::Guarded<std::map<FormKey, ReportForm>> value;
    return value;
}
}  // namespace

void forget_report_forms() {
    REPORT_FORM().set(std::nullopt);
    kept_forms().lock()->clear();
}

// A short-circuit fold over the table sets the first field whose in-memory name matches, so
// `value` is moved at most once; an unknown name throws before anything is stored.
void set_form_field(ReportForm& form, std::string_view name, std::string value) {
    bool found = false;
    std::apply(
        [&](const auto&... f) {
            (void)(((f.name == name) &&
                    (set_member(form.*(f.member), name, std::move(value)), found = true)) ||
                   ...);
        },
        record::Record<ReportForm>::fields);
    if (!found) throw std::logic_error(fmt::format("Unknown field name: {}", name));
    store_report_form(form);
}

// Keeps the stored key and replaces only its form; with no form stored it writes nothing and
// returns false.
bool store_report_form(const ReportForm& form) {
    std::optional<FormKey> key;
    {
        auto stored = REPORT_FORM().lock();
        if (*stored) key = (*stored)->first;
    }
    if (!key) return false;
    REPORT_FORM().set(std::pair{std::move(*key), form});
    return true;
}

// Day and month with two digits, then the year without its first two characters, then hour, minute
// and second with two digits each, so a four-digit year shows its last two digits.
std::optional<std::string> report_number(std::int64_t seconds) {
    // Only where time_t is narrower than 64 bits: a count it cannot hold gives none rather than a
    // wrapped time.
    if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
        if (seconds < std::numeric_limits<std::time_t>::min() ||
            seconds > std::numeric_limits<std::time_t>::max()) {
            return std::nullopt;
        }
    }
    const auto local = local_time(static_cast<std::time_t>(seconds));
    if (!local) return std::nullopt;
    const std::int64_t year = std::int64_t{local->tm_year} + 1900;
    // Years from -9 to 9 are refused, since their text has at most two characters to cut.
    if (year > -10 && year < 10) return std::nullopt;
    return fmt::format("{:02}{:02}{}{:02}{:02}{:02}", local->tm_mday, local->tm_mon + 1,
                       fmt::format("{}", year).substr(2), local->tm_hour, local->tm_min,
                       local->tm_sec);
}

// Each value goes through set_form_field, so the form is also stored whenever REPORT_FORM holds
// one; the report number is set only when the test has both date texts and a date range.
void fill_report_defaults(ReportForm& form, const models::clients::Client& client,
                          const models::autos::AutoWrapper& test, platform::Clock& clock) {
    if (auto dates = convert::measurement_dates_text(test.auto_)) {
        set_form_field(form, "start_of_testing", std::move(dates->first));
        set_form_field(form, "end_of_testing", std::move(dates->second));
        if (auto range = convert::measurement_date_range(test.auto_)) {
            if (auto number = report_number(range->second)) {
                set_form_field(form, "report_number", std::move(*number));
            }
        }
    }
    {
        // SELECTED_SERIAL before REPORT_FORM, which set_form_field takes.
        auto serial = state::SELECTED_SERIAL().lock();
        // A serial named "A - B - C" gives "0;A:_:B", which fills the first instrument slot; a
        // name without " - " sets nothing.
        if (*serial) {
            const std::string& name = (*serial)->name;
            const auto dash = name.find(" - ");
            if (dash != std::string::npos) {
                const auto rest = std::string_view(name).substr(dash + 3);
                const auto serial_number = rest.substr(0, rest.find(" - "));
                set_form_field(form, "used_instruments",
                               fmt::format("0;{}:_:{}", name.substr(0, dash), serial_number));
            }
        }
    }
    // A clock time that cannot be converted falls back to a zeroed tm, giving day 00, month 01 and
    // year 1900.
    const auto today =
        local_time(std::chrono::system_clock::to_time_t(clock.now())).value_or(std::tm{});
    set_form_field(
        form, "date",
        fmt::format("{:02}.{:02}.{:04}", today.tm_mday, today.tm_mon + 1, today.tm_year + 1900));
    // Only empty standard slots 0 and 1 get a default, so a standard already there is kept.
    if (form.test_in_accordance_with[0].standard.empty()) {
        set_form_field(form, "test_in_accordance_with", "0;false:_:EN 60204-1");
    }
    if (form.test_in_accordance_with[1].standard.empty()) {
        set_form_field(form, "test_in_accordance_with", "1;false:_:EN 61439-1");
    }
    set_form_field(form, "client_code", client.code);
    set_form_field(form, "client_name", client.name);
}

ReportForm apply_report_preferences(ReportForm form, const ReportPreferences& preferences) {
    form.contractor_address = preferences.contractor_address;
    form.contractor_contact_details = preferences.contractor_contact_details;
    return form;
}

ReportForm apply_client_preferences(ReportForm form, const ClientPreferences& preferences) {
    form.client = preferences.client;
    form.client_representative = preferences.client_representative;
    return form;
}

// The same key puts the stored form back and returns a copy; another key parks the stored form in
// kept_forms and takes a kept form for this key back out; only a test not opened in this run gets
// a fresh form.
ReportForm open_report_form(const models::autos::AutoWrapper& test,
                            const models::clients::Client& client, platform::Clock& clock) {
    auto key = form_key(test.auto_);
    std::optional<std::pair<FormKey, ReportForm>> stored;
    // The swap leaves REPORT_FORM empty for the rest of the call until one of the branches below
    // sets it.
    std::swap(stored, *REPORT_FORM().lock());
    if (stored && stored->first == key) {
        ReportForm form = stored->second;
        REPORT_FORM().set(std::move(stored));
        return form;
    }
    std::optional<ReportForm> kept;
    {
        auto forms = kept_forms().lock();
        if (stored) forms->insert_or_assign(std::move(stored->first), std::move(stored->second));
        if (auto it = forms->find(key); it != forms->end()) {
            kept = std::move(it->second);
            forms->erase(it);
        }
    }
    if (kept) {
        REPORT_FORM().set(std::pair{std::move(key), *kept});
        return std::move(*kept);
    }
    // The store stays empty meanwhile, so the fields set here are not stored under the old key.
    ReportForm form = apply_report_preferences(ReportForm{}, REPORT_PREFERENCES().get());
    form = apply_client_preferences(std::move(form), CLIENT_PREFERENCES().get());
    fill_report_defaults(form, client, test, clock);
    REPORT_FORM().set(std::pair{std::move(key), form});
    return form;
}

// "a\r\nb\nc" with at most two lines gives "a\nb"; a final "\n" adds no empty line, and a limit of
// 0 gives an empty text.
std::string limit_lines(std::string_view text, std::uint64_t max_lines) {
    std::string out;
    std::uint64_t kept = 0;
    std::size_t pos = 0;
    while (pos < text.size() && kept < max_lines) {
        const auto lf = text.find('\n', pos);
        std::string_view line = text.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (kept > 0) out += '\n';
        out += line;
        ++kept;
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    return out;
}

namespace {

// One line of a text as a GTK text buffer counts lines: its text [begin, end), then its break
// [end, next); the last line has none.
struct BufferLine {
    std::size_t begin, end, next;
    bool empty() const { return begin == end; }
};

// Breaks are \n, \r\n, a lone \r and U+2029; the result has one line more than breaks, so "" gives
// one empty line and "a\n" gives "a" and an empty last line.
std::vector<BufferLine> buffer_lines(std::string_view text) {
    constexpr std::string_view PARAGRAPH_SEPARATOR = "\u2029";
    std::vector<BufferLine> lines;
    std::size_t begin = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = 0;
        if (text[pos] == '\n')
            length = 1;
        else if (text[pos] == '\r')
            length = text.substr(pos, 2) == "\r\n" ? 2 : 1;
        else if (text.substr(pos, PARAGRAPH_SEPARATOR.size()) == PARAGRAPH_SEPARATOR)
            length = PARAGRAPH_SEPARATOR.size();
        if (length == 0) {
            ++pos;
            continue;
        }
        lines.push_back({begin, pos, pos + length});
        pos += length;
        begin = pos;
    }
    lines.push_back({begin, text.size(), text.size()});
    return lines;
}

// The lines from index `keep` on joined to line `keep` - 1, the cursor carried along.
FoldedLines join_from(std::string_view text, const std::vector<BufferLine>& lines, std::size_t keep,
                      std::size_t cursor) {
    FoldedLines out;
    out.text.reserve(text.size());
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BufferLine& line = lines[i];
        // With keep 2, "a\nb\nc" becomes "a\nb, c": each line from keep on loses its break, and
        // only the non-empty ones add text, each after ", ".
        if (i >= keep && !line.empty()) out.text += ", ";
        // The cursor keeps its offset within the first line whose text end it does not pass; a
        // cursor inside a removed break moves to the end of that line's text.
        if (!at && cursor <= line.end)
            at = out.text.size() + (cursor - std::min(cursor, line.begin));
        out.text += text.substr(line.begin, line.end - line.begin);
        const bool break_stays = i + 1 < keep;
        if (!at && cursor < line.next) at = out.text.size() + (break_stays ? cursor - line.end : 0);
        if (break_stays) out.text += text.substr(line.end, line.next - line.end);
    }
    out.cursor = at.value_or(out.text.size());
    return out;
}

// At least one line is kept, so a limit of 0 acts here as 1, unlike in limit_lines.
std::size_t lines_kept(std::uint64_t max_lines) {
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(max_lines, 1, SIZE_MAX));
}

}  // namespace

std::string join_lines_past(std::string_view text, std::uint64_t max_lines) {
    const auto lines = buffer_lines(text);
    const std::size_t keep = lines_kept(max_lines);
    if (lines.size() <= keep) return std::string(text);
    return join_from(text, lines, keep, 0).text;
}

std::optional<FoldedLines> fold_lines_past(std::string_view text, std::size_t cursor,
                                           std::uint64_t max_lines) {
    const auto lines = buffer_lines(text);
    const std::size_t keep = lines_kept(max_lines);
    // None means there is nothing past the limit and the text stays as it is.
    if (lines.size() <= keep) return std::nullopt;
    const bool text_past = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(keep),
                                       lines.end(), [](const BufferLine& l) { return !l.empty(); });
    if (text_past) return join_from(text, lines, keep, cursor);
    // Only empty lines past the limit: they go with the break that began them, so Enter at the
    // end of the last line leaves the box, its height and the cursor as they were.
    const std::size_t end = lines[keep - 1].end;
    // The cursor is clamped to the cut end, so it never points past the new text.
    return FoldedLines{std::string(text.substr(0, end)), std::min(cursor, end)};
}

}  // namespace tvk310_exporter::report
