#pragma once
// The translation databases (SQLite files in the working directory, else beside the program).
#include <expected>
#include <string>
#include <unordered_map>

#include "lang/key_tables.hpp"
#include "lang/language.hpp"

namespace tvk310_exporter::lang {

using TranslationMap = std::unordered_map<std::string, std::string>;

// The texts of one file: key (the id's name upper-cased in ASCII) to markup. Fails when the
// file cannot be opened ("There's no lang.db file present!") or the statement cannot be prepared
// (SQLite's message); an error while stepping keeps the rows read before it.
std::expected<TranslationMap, std::string> read_translation_db(const IdMap& ids, Language language,
                                                               const std::string& file_name);

// "lang.db" (firmware ids) and "internal.db" (own keys, which win), each from the working
// directory when it opens there and holds the table Lang, else from the program's folder
// (platform::find_beside_program); none is created.
std::expected<TranslationMap, std::string> load_translations(Language language);

}  // namespace tvk310_exporter::lang
