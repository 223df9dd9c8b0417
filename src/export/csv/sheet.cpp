/*
 * Lays out one converted auto test as CSV records of SHEET_FIELDS columns each. write_csv_sheet
 * builds every record first: the memory, machine, environment and engineer blocks, each followed
 * by an empty record, then a translated header and one record per measurement step. Only after
 * that does it write them through the CsvWriter and flush. Labels go through tr_csv and text
 * values through clean_markup. The environment and engineer blocks are cut or padded to fixed
 * record counts, so the header's row does not depend on how many items or engineers a test has.
 */
#include "export/csv/sheet.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "convert/convert.hpp"
#include "convert/format.hpp"
#include "convert/info_rows.hpp"
#include "convert/order.hpp"
#include "convert/units.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "text/replace.hpp"

namespace tvk310_exporter::exports::csv {

namespace {

using Record = std::vector<std::string>;

// The column layout of a step record.
constexpr std::size_t COL_ID = 0, COL_STANDARD = 1, COL_FUNCTION = 2, COL_STATUS = 3,
                      COL_TIMESTAMP = 4, COL_POSITION = 5, COL_MAIN = 6, COL_SUB_RESULTS = 9,
                      SUB_RESULTS = 24, COL_LIMITS = 81, LIMITS = 5, COL_PARAMETERS = 91,
                      PARAMETERS = 7, COL_TEMPERATURE = 105, COL_HUMIDITY = 106, COL_ALTITUDE = 107,
                      COL_DESCRIPTION = 108, COL_REMARKS = 109;
// These asserts tie the layout together: 24 sub-results of three columns starting at 9 end at 81,
// 5 limit pairs end at 91, 7 parameter pairs end at 105, and remarks is the last column.
static_assert(COL_SUB_RESULTS + 3 * SUB_RESULTS == COL_LIMITS);
static_assert(COL_LIMITS + 2 * LIMITS == COL_PARAMETERS);
static_assert(COL_PARAMETERS + 2 * PARAMETERS == COL_TEMPERATURE);
static_assert(COL_REMARKS + 1 == SHEET_FIELDS);

// These counts include each block's own heading records: the environment block has a title and a
// name/value heading plus up to 13 items, and the engineer block has a title plus up to 5 names.
constexpr std::size_t ENVIRONMENT_RECORDS = 15;
constexpr std::size_t ENGINEER_RECORDS = 6;

// Only the first column of each group gets a heading; the other columns of sub-results, limits and
// parameters stay empty in the header record.
constexpr std::array<std::pair<std::size_t, std::string_view>, 15> HEADER{{
    {COL_ID, "ID"},
    {COL_STANDARD, "STANDARD"},
    {COL_FUNCTION, "FUNCTION"},
    {COL_STATUS, "STATUS"},
    {COL_TIMESTAMP, "TIMESTAMP"},
    {COL_POSITION, "POSITION"},
    {COL_MAIN, "MAIN_RES"},
    {COL_SUB_RESULTS, "SUB_RESULTS"},
    {COL_LIMITS, "LIMITS"},
    {COL_PARAMETERS, "TEST_PARAMETERS"},
    {COL_TEMPERATURE, "TEMPERATURE"},
    {COL_HUMIDITY, "HUMIDITY"},
    {COL_ALTITUDE, "ALTITUDE"},
    {COL_DESCRIPTION, "DESCRIPTION_TITLE"},
    {COL_REMARKS, "REMARKS"},
}};

// A label and a value, then empty fields.
Record block_record(std::string label = {}, std::string value = {}) {
    Record record(SHEET_FIELDS);
    record[0] = std::move(label);
    record[1] = std::move(value);
    return record;
}

std::vector<Record> memory_block(const convert::MemoryInfo& info) {
    std::vector<Record> block;
    block.push_back(block_record(tr_csv("STEP_DETAILS")));
    block.push_back(block_record(tr_csv("T_NAME"), tr_csv("T_VALUE")));
    for (const auto& row : convert::MEMORY_INFO_ROWS)
        if (row.sheet) block.push_back(block_record(tr_csv(row.key), row.value(info)));
    return block;
}

std::vector<Record> machine_block(const std::optional<convert::MachineInfo>& info) {
    std::vector<Record> block;
    block.push_back(block_record(tr_csv("MACHINE_INFO")));
    block.push_back(block_record(tr_csv("T_NAME"), tr_csv("T_VALUE")));
    for (const auto& row : convert::MACHINE_INFO_ROWS)
        if (row.sheet) block.push_back(block_record(tr_csv(row.key), info ? row.value(*info) : ""));
    return block;
}

std::string environment_value(const models::autos::EnvironmentItem& item) {
    std::string text = convert::value_to_string(item.value);
    // A value that is itself a translatable key is shown translated; otherwise a unit known to
    // ENVIRONMENT_UNITS is appended after a space.
    if (auto translated = tr_csv_value(text)) return std::move(*translated);
    if (const auto* entry = convert::ENVIRONMENT_UNITS.find(item.name); entry && entry->unit)
        return text + " " + std::string(*entry->unit);
    return text;
}

// Cut to `size` records, or filled up to it with empty ones.
void fit(std::vector<Record>& block, std::size_t size) {
    if (block.size() > size) block.resize(size);
    while (block.size() < size) block.push_back(block_record());
}

std::vector<Record> environment_block(const convert::ConvertedAuto& converted) {
    std::vector<Record> block;
    block.push_back(block_record(tr_csv("T_ENVIRONMENT_TABLE")));
    block.push_back(block_record(tr_csv("T_NAME"), tr_csv("T_VALUE")));
    for (const auto& item : convert::environment_items(converted)) {
        // Checked before each push, so the items stop once the block holds ENVIRONMENT_RECORDS
        // records; fit then pads a short list.
        if (block.size() == ENVIRONMENT_RECORDS) break;
        block.push_back(block_record(tr_csv(item.name), environment_value(item)));
    }
    fit(block, ENVIRONMENT_RECORDS);
    return block;
}

std::vector<Record> engineers_block(const convert::ConvertedAuto& converted) {
    std::vector<Record> block;
    block.push_back(block_record(tr_csv("T_LIST_OF_ACCOUNTABLE_ENGINEERS")));
    for (auto& name : convert::accountable_engineers(converted)) {
        if (block.size() == ENGINEER_RECORDS) break;
        block.push_back(block_record(std::move(name)));
    }
    fit(block, ENGINEER_RECORDS);
    return block;
}

Record header_record() {
    Record record(SHEET_FIELDS);
    for (const auto& [column, key] : HEADER) record[column] = tr_csv(key);
    return record;
}

std::string position_text(const convert::Position& position) {
    // Empty parts are skipped so that no stray separators appear; for example, main panel "A" and
    // test point "X" alone give "A, X".
    std::string out;
    for (const std::string* part : {&position.main_panel, &position.sub_panel,
                                    &position.control_panel, &position.test_point}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ", ";
        out += *part;
    }
    return out;
}

void put_measure(Record& record, std::size_t column, const convert::Measure& measure) {
    record[column] = clean_markup(measure.name);
    record[column + 1] = clean_markup(measure.result);
    record[column + 2] = clean_markup(measure.unit);
}

// Translated by the conversion already: looked up again, it could find another key's text.
std::string parameter_value(const convert::Parameter& parameter) {
    std::string text = clean_markup(parameter.value);
    // Double quotes are removed from parameter values entirely, after the markup cleanup.
    std::erase(text, '"');
    return text;
}

Record step_record(const convert::Measurement& step) {
    Record record(SHEET_FIELDS);
    record[COL_ID] = step.number;
    record[COL_STANDARD] = step.standard;
    record[COL_FUNCTION] = clean_markup(step.name);
    // An empty outcome falls back to the main result's text.
    record[COL_STATUS] = step.outcome.empty() ? step.main_result.result : step.outcome;
    record[COL_TIMESTAMP] = step.measurement_timestamp;
    record[COL_POSITION] = position_text(step.position);
    put_measure(record, COL_MAIN, step.main_result);
    // Sub-results, limits and parameters beyond their column groups are dropped.
    for (std::size_t k = 0; k < std::min(step.results.size(), SUB_RESULTS); ++k)
        put_measure(record, COL_SUB_RESULTS + 3 * k, step.results[k]);
    for (std::size_t k = 0; k < std::min(step.limits.size(), LIMITS); ++k) {
        record[COL_LIMITS + 2 * k] = clean_markup(step.limits[k].name);
        record[COL_LIMITS + 2 * k + 1] = clean_markup(step.limits[k].value);
    }
    // By the tester's keys, which the order lists hold: the same order in every language.
    auto parameters = step.parameters;
    // The sort works on a copy, because the step is const; a step whose raw name has no order list
    // keeps the conversion's order.
    if (auto order = convert::PARAMETER_ORDER.find(step.raw_name))
        convert::sort_by_order(
            *order, parameters,
            [](const convert::Parameter& p) -> const std::string& { return p.raw_name; });
    for (std::size_t k = 0; k < std::min(parameters.size(), PARAMETERS); ++k) {
        record[COL_PARAMETERS + 2 * k] = clean_markup(parameters[k].name);
        record[COL_PARAMETERS + 2 * k + 1] = parameter_value(parameters[k]);
    }
    record[COL_TEMPERATURE] = step.temperature;
    record[COL_HUMIDITY] = step.humidity;
    record[COL_ALTITUDE] = step.altitude;
    record[COL_DESCRIPTION] = step.description;
    record[COL_REMARKS] = step.remarks;
    return record;
}

}  // namespace

std::string clean_markup(std::string text) {
    // Entities are decoded first, then each pair is replaced in list order; for example,
    // "5<small>mA</small>" becomes "5 mA".
    text = text::decode_entities(text);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> MARKUP{{
        {"<small>", " "},
        {"</small>", ""},
        {"\\/", " "},
        // Again after the markup steps, in case removing "</small>" completed one.
        {"&#x27;", "'"},
    }};
    for (const auto& [from, to] : MARKUP)
        if (text.find(from) != std::string::npos) text::replace_all(text, from, to);
    return text;
}

// Every label ends in ": ", so a key's translation is followed by a colon and a space before
// cleanup.
std::string tr_csv(std::string_view key) { return clean_markup(lang::tr(key) + ": "); }

// Returns nullopt when the text is not a known key, which lets environment_value fall back to
// appending a unit.
std::optional<std::string> tr_csv_value(std::string_view text) {
    auto translated = lang::try_tr(text);
    if (!translated) return std::nullopt;
    return clean_markup(std::move(*translated));
}

// Replaces or adds the extension, so "report.pdf" becomes "report.csv".
std::filesystem::path csv_path(std::filesystem::path path) {
    path.replace_extension("csv");
    return path;
}

std::expected<void, Error> write_csv_sheet(CsvWriter& writer,
                                           const convert::ConvertedAuto& converted) {
    // The sheet opens with an empty record, and every block is followed by one.
    const Record empty(SHEET_FIELDS);
    std::vector<Record> records;
    records.push_back(empty);
    auto append = [&](std::vector<Record> block) {
        for (auto& r : block) records.push_back(std::move(r));
        records.push_back(empty);
    };
    append(memory_block(converted.memory_info));
    append(machine_block(converted.machine_info));
    append(environment_block(converted));
    append(engineers_block(converted));
    records.push_back(header_record());
    for (const auto& step : converted.measurements) records.push_back(step_record(step));

    // The first failed record write returns at once, without a flush.
    for (const auto& record : records)
        if (auto written = writer.write_record(record); !written) return written;
    return writer.flush();
}

std::expected<void, Error> export_csv(std::filesystem::path path,
                                      const models::autos::AutoWrapper& auto_test,
                                      platform::Files& files) {
    path = csv_path(std::move(path));
    // The test is converted before the writer is created, so a conversion never leaves a half-made
    // writer behind.
    const auto converted = convert::convert_auto(auto_test);
    CsvWriter writer(std::move(path), SHEET_FIELDS, files);
    return write_csv_sheet(writer, converted);
}

}  // namespace tvk310_exporter::exports::csv
