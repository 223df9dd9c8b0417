/*
 * Reads the firmware's enumeration header into a map from text id to member name, adds the
 * system's own keys, and reads the display texts for those ids from two SQLite files. member_lines
 * picks the indented member lines. parse_lang_header numbers them the way the enumeration does.
 * build_id_map lays parse_id_mapping's pairs over the result. load_translations then splits the
 * ids at 900000 between "lang.db" and "internal.db" and merges the two result maps. On Windows the
 * database reader always fails, so load_translations fails there too.
 */
#include "lang/parser.hpp"

#include <charconv>
#include <limits>
#include <memory>
#include <regex>
#include <vector>

// The Windows build has no SQLite (MinGW has none): its texts come only through the test hook.
#if !defined(_WIN32)
#include <sqlite3.h>
#endif

#include "lang/tables.hpp"

namespace tvk310_exporter::lang {

namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n\f\v";

// A text of only white space gives an empty view, so callers can test empty() instead of checking
// for npos.
std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// Keeps 64-bit values in int32 range or gives nothing. The header counter and SQLite integers are
// both checked through it.
std::optional<std::int32_t> checked_i32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The member lines of the header, trimmed, comments and blanks dropped, commas removed.
std::vector<std::string> member_lines(std::string_view header) {
    // Only lines that begin with two tabs or with eight white-space characters count as members;
    // match_continuous anchors the search at the line start. Shallower lines such as the
    // enumeration heads and braces are skipped.
    const std::regex member_indent("^(\t\t|\\s{8})");
    std::vector<std::string> members;
    std::size_t start = 0;
    // The bound is <= so that a last line without '\n' is still read; setting start past the end
    // stops the loop. An empty header yields one empty piece, which the indent test drops.
    while (start <= header.size()) {
        auto end = header.find('\n', start);
        auto piece = header.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? header.size() + 1 : end + 1;
        if (!std::regex_search(piece.begin(), piece.end(), member_indent,
                               std::regex_constants::match_continuous))
            continue;
        piece = trim(piece);
        if (piece.empty() || piece.starts_with("//")) continue;
        // Commas are removed anywhere in the line, comments included. "\t\tFOO, // note" becomes
        // "FOO // note", and its comment is cut off in the second pass of parse_lang_header.
        std::string member;
        for (char c : piece)
            if (c != ',') member.push_back(c);
        members.emplace_back(trim(member));
    }
    return members;
}

#if !defined(_WIN32)
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Only cells stored as SQLite integers count, and only when they fit in int32. NULL, real or text
// cells give nothing.
std::optional<std::int32_t> integer_column(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    return checked_i32(sqlite3_column_int64(row, column));
}

// The length is asked for after sqlite3_column_text, the order SQLite requires. The result keeps
// any embedded NUL bytes.
std::optional<std::string> text_column(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}
#endif

}  // namespace

// from_chars accepts a '-' but no '+', so a single leading '+' is stripped first. "+12" gives 12
// and "-7" gives -7. "++1", "+-5", " 5", "12x" and numbers beyond int32 give nothing.
std::optional<std::int32_t> parse_decimal_i32(std::string_view text) {
    std::string_view digits = text;
    const bool plus = digits.starts_with('+');
    if (plus) digits.remove_prefix(1);
    // One sign at most: from_chars would take the '-' of "+-5".
    if (digits.empty() || digits.starts_with('+') || (plus && digits.starts_with('-')))
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string_view firmware_text_ids() { return embedded::FIRMWARE_TEXT_IDS; }

std::expected<IdMap, std::string> parse_lang_header() { return parse_lang_header(firmware_text_ids()); }

// A member has one of three forms. "NAME = 10" sets the counter. "NAME = BASE +5" uses the id of
// the first stored member named BASE plus 5. A bare "NAME" takes the counter plus one, so the
// first bare member gets 1. Example: "A = 10", "B", "C = A +5" gives A 10, B 11 and C 15. A later
// member with the same id replaces the earlier name.
std::expected<IdMap, std::string> parse_lang_header(std::string_view header) {
    IdMap ids;
    std::int64_t counter = 0;
    for (const std::string& member : member_lines(header)) {
        std::string name;
        const auto assign = member.find(" = ");
        if (assign != std::string::npos) {
            name = member.substr(0, assign);
            const std::string_view value = std::string_view(member).substr(assign + 3);
            const auto plus = value.find(" +");
            if (plus != std::string_view::npos) {
                const std::string_view base = value.substr(0, plus);
                // This is a linear search over names stored so far, before comments are cut, so
                // only earlier members can serve as a base.
                const auto entry = std::find_if(ids.begin(), ids.end(),
                                                [&](const auto& e) { return e.second == base; });
                if (entry == ids.end()) return std::unexpected(std::string("Wut 0_o"));
                const auto offset = parse_decimal_i32(value.substr(plus + 2));
                if (!offset) return std::unexpected(fmt::format("Invalid text id offset in \"{}\"", member));
                // The sum is done in 64 bits so that leaving int32 range is caught by the check
                // below instead of overflowing.
                counter = std::int64_t{entry->first} + *offset;
            } else {
                const auto number = parse_decimal_i32(trim(value));
                if (!number) return std::unexpected(fmt::format("Invalid text id in \"{}\"", member));
                counter = *number;
            }
        } else {
            name = member;
            // After a member at 2147483647, a bare member reaches 2147483648 and fails the range
            // check.
            counter += 1;
        }
        const auto id = checked_i32(counter);
        if (!id) return std::unexpected(fmt::format("Text id out of range at \"{}\"", member));
        ids[*id] = std::move(name);
    }

    // Members starting with "END_" are dropped only now, so they still counted and could serve as
    // bases in the first pass.
    IdMap names;
    for (auto& [id, name] : ids) {
        if (name.starts_with("END_")) continue;
        if (auto comment = name.find("//"); comment != std::string::npos)
            name = std::string(trim(std::string_view(name).substr(0, comment)));
        names.emplace(id, std::move(name));
    }
    return names;
}

std::expected<IdMap, std::string> build_id_map() {
    auto ids = parse_lang_header();
    if (!ids) return ids;
    // Pairs from parse_id_mapping replace header names with the same id or add new ids.
    for (auto& [id, key] : parse_id_mapping()) (*ids)[id] = std::move(key);
    return ids;
}

#if defined(_WIN32)
std::expected<TranslationMap, std::string> read_translation_db(const IdMap&, Language,
                                                               const std::string&) {
    return std::unexpected(std::string("This build reads no translation databases"));
}
#else
// Returns the texts for ids whose name is not empty, keyed by that name in upper case.
std::expected<TranslationMap, std::string> read_translation_db(const IdMap& ids, Language language,
                                                               const std::string& file_name) {
    // Read-only: a missing file must not be created where the program runs.
    sqlite3* raw_db = nullptr;
    const int opened = sqlite3_open_v2(file_name.c_str(), &raw_db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
    // The handle is owned before the result is checked, because SQLite can hand back a handle even
    // when opening fails, and that handle still has to be closed.
    Database db(raw_db, &sqlite3_close);
    if (opened != SQLITE_OK) return std::unexpected(std::string("There's no lang.db file present!"));

    // The language code becomes a column name. A language without its column makes prepare fail
    // with SQLite's message.
    const std::string sql =
        fmt::format("SELECT ID, ENG, {}, TRANSLATABLE FROM Lang", language.code());
    sqlite3_stmt* raw_statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw_statement, nullptr) != SQLITE_OK)
        return std::unexpected(std::string(sqlite3_errmsg(db.get())));
    Statement statement(raw_statement, &sqlite3_finalize);

    TranslationMap map;
    // An error while stepping ends the reading; the rows before it stay.
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        const auto id = integer_column(row, 0);
        const auto english = text_column(row, 1);
        if (!english) continue;
        auto text = text_column(row, 2);
        if (!text) text = english;
        // A missing or out-of-range flag means "not translatable", like any value but 1.
        const auto translatable = integer_column(row, 3);
        // The translation is used only when the flag is exactly 1 and the text is not empty;
        // otherwise the English text is used. For example, a flag of 0 picks English even when a
        // translation exists.
        const std::string& chosen = (translatable == 1 && !text->empty()) ? *text : *english;
        if (!id) continue;
        const auto name = ids.find(*id);
        // Rows without an integer id, with an id the map lacks, with an empty name or with an
        // empty chosen text are skipped.
        if (name == ids.end() || name->second.empty() || chosen.empty()) continue;
        // A later row whose name upper-cases to the same key replaces the earlier text.
        map.insert_or_assign(to_upper_ascii(name->second), db_text_to_markup(chosen));
    }
    return map;
}

#endif

// Ids below 900000 (negatives included) are looked up in "lang.db" as they are. Ids from 900000 up
// have 900000 taken off, so 900012 is row 12 of "internal.db". If either file fails, the whole
// load fails. Keys from the own file replace firmware keys.
std::expected<TranslationMap, std::string> load_translations(Language language) {
    const auto ids = build_id_map();
    if (!ids) return std::unexpected(ids.error());
    IdMap firmware;
    IdMap own;
    for (const auto& [id, name] : *ids) {
        if (id < 900000)
            firmware.emplace(id, name);
        else
            own.emplace(id - 900000, name);
    }
    auto texts = read_translation_db(firmware, language, "lang.db");
    if (!texts) return texts;
    auto own_texts = read_translation_db(own, language, "internal.db");
    if (!own_texts) return own_texts;
    for (auto& [key, text] : *own_texts) texts->insert_or_assign(key, std::move(text));
    return texts;
}

}  // namespace tvk310_exporter::lang
