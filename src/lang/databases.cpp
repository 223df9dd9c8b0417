/*
 * Loads the translation texts from SQLite files into a map from upper-cased key to markup.
 * load_translations builds the id map and splits it at 900000 into firmware ids and the program's
 * own ids, which are shifted down by 900000. It reads lang.db with the firmware ids, then
 * internal.db with the own ids, and lets the second's entries overwrite the first's. Each file is
 * located by platform::find_beside_program, with holds_lang_table as the test. If either file
 * fails, its error is returned and the other's texts are dropped.
 */
#include "lang/databases.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

#include "lang/key_tables.hpp"
#include "lang/text.hpp"
#include "platform/program_dir.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::lang {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Only a stored INTEGER that fits in 32 bits gives a value. NULL, text, a real, or 3000000000 each
// give nullopt.
std::optional<std::int32_t> integer_column(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    if (!std::in_range<std::int32_t>(value)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Copies by byte count, so an embedded zero byte is kept. NULL or a numeric cell gives nullopt
// instead of SQLite's conversion to text.
std::optional<std::string> text_column(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// A file that opens as a database and holds the table Lang: an empty or foreign file of that
// name in the working folder must not hide the program's own database.
bool holds_lang_table(const std::filesystem::path& path) {
    std::error_code ec;
    // Directories and missing files are turned away here, before SQLite is asked to open anything.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    sqlite3* raw_db = nullptr;
    const int opened = sqlite3_open_v2(text::path_utf8(path).c_str(), &raw_db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked, because sqlite3_open_v2 can hand back a handle even on
    // failure, and that handle must still be closed.
    Database db(raw_db, &sqlite3_close);
    if (opened != SQLITE_OK) return false;
    sqlite3_stmt* raw_statement = nullptr;
    // Preparing the statement is enough to prove the table exists. No row is stepped, so an empty
    // Lang table still counts.
    const bool prepared = sqlite3_prepare_v2(db.get(), "SELECT 1 FROM Lang", -1, &raw_statement,
                                             nullptr) == SQLITE_OK;
    // Finalizing a null statement, left by a failed prepare, does nothing.
    sqlite3_finalize(raw_statement);
    return prepared;
}

// SQLite takes its file names in UTF-8, on Windows too.
std::string database_file(std::string_view name) {
    return text::path_utf8(platform::find_beside_program(name, holds_lang_table));
}

}  // namespace

std::expected<TranslationMap, std::string> read_translation_db(const IdMap& ids, Language language,
                                                               const std::string& file_name) {
    // Read-only: a missing file must not be created where the program runs.
    sqlite3* raw_db = nullptr;
    // With SQLITE_OPEN_URI, a name beginning with "file:" is read as a URI.
    const int opened =
        sqlite3_open_v2(file_name.c_str(), &raw_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw_db, &sqlite3_close);
    // Every open failure gets this message, not only a missing file.
    if (opened != SQLITE_OK)
        return std::unexpected(std::string("There's no lang.db file present!"));

    // The language code names the column. For ENG the column is read twice, so columns 1 and 2
    // hold the same text.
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
        // A row without English text is skipped, even when it has a translation.
        if (!english) continue;
        auto text = text_column(row, 2);
        if (!text) text = english;
        // A missing or out-of-range flag means "not translatable", like any value but 1.
        const auto translatable = integer_column(row, 3);
        // With TRANSLATABLE 1 and a GER text "Datei", the result is "Datei". With TRANSLATABLE 0,
        // or an empty GER text, the English text is used.
        const std::string& chosen = (translatable == 1 && !text->empty()) ? *text : *english;
        // A row whose ID is not a 32-bit integer is dropped.
        if (!id) continue;
        const auto name = ids.find(*id);
        // Empty texts and unnamed ids never reach the map.
        if (name == ids.end() || name->second.empty() || chosen.empty()) continue;
        // If two ids have names that upper-case alike, the row stepped later wins.
        map.insert_or_assign(to_upper_ascii(name->second), db_text_to_markup(chosen));
    }
    return map;
}

std::expected<TranslationMap, std::string> load_translations(Language language) {
    const auto ids = build_id_map();
    if (!ids) return std::unexpected(ids.error());
    IdMap firmware;
    IdMap own;
    for (const auto& [id, name] : *ids) {
        // An id of 900005 goes to the own map as 5, while 42 stays a firmware id 42. This means
        // internal.db numbers its rows without the offset.
        if (id < 900000)
            firmware.emplace(id, name);
        else
            own.emplace(id - 900000, name);
    }
    auto texts = read_translation_db(firmware, language, database_file("lang.db"));
    if (!texts) return texts;
    auto own_texts = read_translation_db(own, language, database_file("internal.db"));
    if (!own_texts) return own_texts;
    // Own keys replace firmware keys that are equal.
    for (auto& [key, text] : *own_texts) texts->insert_or_assign(key, std::move(text));
    return texts;
}

}  // namespace tvk310_exporter::lang
