#pragma once
// The CSV sheet of one auto test: the four information blocks of the report (memory, machine,
// environment, accountable engineers), then a header record and one record per step. Every
// record has SHEET_FIELDS fields; the header is always record 52 (counted from 1).
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "convert/converted.hpp"
#include "export/csv/writer.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::exports::csv {

inline constexpr std::size_t SHEET_FIELDS = 110;

// Converts `auto_test` and writes its sheet to `path` with the extension "csv" (see csv_path).
// The file is replaced whole through `files`; on an error it stays as it was and the writer's
// text comes back.
std::expected<void, Error> export_csv(std::filesystem::path path,
                                      const models::autos::AutoWrapper& auto_test,
                                      platform::Files& files);

// Writes every record of the sheet, then flushes; stops at the first error and returns it.
std::expected<void, Error> write_csv_sheet(CsvWriter& writer,
                                           const convert::ConvertedAuto& converted);

// The extension replaced by "csv", or added when there is none: report and report.pdf give
// report.csv.
std::filesystem::path csv_path(std::filesystem::path path);

// The label form of a key: clean_markup of its translation followed by ": ".
std::string tr_csv(std::string_view key);
// The translation of a value after clean_markup; nothing when no table knows the value.
std::optional<std::string> tr_csv_value(std::string_view text);

// Display text to plain text: the character entities of decode_entities ("&amp;" to "&", "&lt;",
// "&gt;", "&amp;" again, "&quot;", "&apos;"), then "<small>" to a blank, "</small>" removed,
// backslash-slash to a blank, and last "&#x27;" to an apostrophe; each over the whole text, in
// this order.
std::string clean_markup(std::string text);

}  // namespace tvk310_exporter::exports::csv
