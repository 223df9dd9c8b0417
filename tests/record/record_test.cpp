/*
 * Checks the record tables that TVK_RECORD and TVK_TRANSPARENT_RECORD declare. Each table entry
 * gives a JSON key, an in-memory name and a member, in one order. The same table drives several
 * paths: pretty_text writes JSON and read_text reads it back, debug_string prints the in-memory
 * names, and hash_fields feeds the members to a hasher. Row's JSON key "rowName" differs from its
 * member "name", so each test can tell which of the two names a path uses.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hash/calculate_hash.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::sample {
struct Row {
    std::string name;
    std::int32_t count = 0;
    std::optional<bool> flag;
    bool operator==(const Row&) const = default;
    void hash_feed(hash::Hasher& h) const;
};
// Stands in its JSON for its rows.
struct Rows {
    std::vector<Row> rows;
    bool operator==(const Rows&) const = default;
};
struct Sheet {
    std::string title;
    Rows rows;
    bool operator==(const Sheet&) const = default;
};
}  // namespace tvk310_exporter::sample

namespace tvk310_exporter::record {
// The entries' order here is the order of the written keys and of the hashed fields, as the
// pretty-text and hash tests below expect.
TVK_RECORD(sample::Row, field("rowName", "name", &R::name), field("count", "count", &R::count),
           field("flag", "flag", &R::flag));
// Because Rows is transparent, Sheet's "rows" key holds the array itself, not an object with its
// own "rows" key.
TVK_TRANSPARENT_RECORD(sample::Rows, field("rows", "rows", &R::rows));
TVK_RECORD(sample::Sheet, field("title", "title", &R::title), field("rows", "rows", &R::rows));
}  // namespace tvk310_exporter::record

namespace tvk310_exporter::sample {
// Row's hash goes through the table too, so calculate_hash feeds name, count and flag in entry
// order.
void Row::hash_feed(hash::Hasher& h) const { record::hash_fields(h, *this); }
}  // namespace tvk310_exporter::sample

namespace tvk310_exporter {
namespace {

using sample::Row;
using sample::Sheet;

// The second row's name holds a newline and its flag is empty, so the writer must escape text and
// write an empty optional as null.
const Sheet SHEET{"t", {{{"a", -2, true}, {"b\n", 7, std::nullopt}}}};

TEST(RecordTable, WritesKeysInTableOrderAndATransparentRecordAsItsField) {
    EXPECT_EQ(record::pretty_text(SHEET),
              "{\n  \"title\": \"t\",\n  \"rows\": [\n    {\n      \"rowName\": \"a\",\n"
              "      \"count\": -2,\n      \"flag\": true\n    },\n    {\n"
              "      \"rowName\": \"b\\n\",\n      \"count\": 7,\n      \"flag\": null\n    }\n"
              "  ]\n}");
}

TEST(RecordTable, ReadsWhatItWrites) {
    auto back = record::read_text<Sheet>(record::pretty_text(SHEET));
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(*back, SHEET);
    // The input gives only "rowName". The error names the JSON key "count", not "flag" and not a
    // member name.
    auto missing = record::read_text<Row>(R"({"rowName": "a"})");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message, "missing field `count`");
}

TEST(RecordTable, DebugTextUsesTheInMemoryNames) {
    // Unlike the JSON, this output uses member names, four-space indents, trailing commas and
    // Some(...) around a set optional.
    EXPECT_EQ(
        record::debug_string(Row{"x\"", 1, false}),
        "Row {\n    name: \"x\\\"\",\n    count: 1,\n    flag: Some(\n        false,\n    ),\n}");
}

TEST(RecordTable, HashFeedsTheFieldsInTableOrder) {
    const Row row{"a", -2, true};
    // This feeds a SipHasher13 by hand in table order. The equality check holds only if
    // calculate_hash produces the same result from the same order.
    hash::SipHasher13 by_hand;
    hash::feed(by_hand, row.name);
    hash::feed(by_hand, row.count);
    hash::feed(by_hand, row.flag);
    EXPECT_EQ(hash::calculate_hash(row), by_hand.finish());
    // A set true, a set false and an empty flag must all hash differently.
    EXPECT_NE(hash::calculate_hash(row), hash::calculate_hash(Row{"a", -2, false}));
    EXPECT_NE(hash::calculate_hash(row), hash::calculate_hash(Row{"a", -2, std::nullopt}));
}

}  // namespace
}  // namespace tvk310_exporter
