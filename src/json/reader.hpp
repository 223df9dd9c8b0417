// The strict pull reader under the record readers: RFC 8259 only (no comments, no trailing
// commas, no unquoted keys, no raw control characters in strings, valid UTF-8), a nesting limit
// of 127 levels for the values that are read (skipped values have none), and the line and
// column of the first failure. Each operation returns false once reading has failed; the first
// error is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "json/read_error.hpp"

namespace tvk310_exporter::json {

enum class Kind { object, array, string, number, boolean, null, end, invalid };

// A number as written: integer form (no fraction, no exponent) with its magnitude when it fits
// 64 bits, else the double it stands for.
struct Number {
    bool integer_form = false;
    bool negative = false;
    bool fits = false;            // integer form and the magnitude fits u64 (i64 when negative)
    std::uint64_t magnitude = 0;  // |value| when fits
    double value = 0.0;           // when not integer form or not fits
    std::string_view text;
};

class Reader {
  public:
    static constexpr int max_depth = 127;

    explicit Reader(std::string_view text) : text_(text) {}

    bool failed() const { return failed_; }
    const ReadError& error() const { return error_; }

    // The kind of the next value, after whitespace, by its first byte; consumes nothing else.
    Kind peek();

    // Objects: begin_object consumes "{"; next_key then gives each key (and consumes its ":"),
    // returning false at "}" (consumed) or on failure.
    bool begin_object();
    bool next_key(std::string_view& key);
    // Arrays: begin_array consumes "["; next_element returns true when an element follows,
    // false at "]" (consumed) or on failure.
    bool begin_array();
    bool next_element();

    bool read_string(std::string& out);
    bool read_bool(bool& out);
    bool read_number(Number& out);
    bool read_null();
    // Any JSON value as a tree: integers that fit 64 bits stay integers, objects keep the last of
    // duplicate members.
    bool read_any(nlohmann::json& out);
    // Passes over one well-formed value of any depth.
    bool skip_value();
    // Only whitespace may remain.
    bool finish();

    // Failures raised by the record layer. `fail_here` reports the last byte read; the others
    // report where the current key ended or the next value begins.
    bool fail_here(std::string message);
    bool fail_at_key(std::string message);
    bool fail_at_value(std::string message);
    // "invalid type: <what the next value is>, expected <expected>", at the value.
    bool fail_invalid_type(std::string_view expected);

    // The byte offset reached; for tests and diagnostics.
    std::size_t offset() const { return pos_; }

  private:
    void skip_whitespace();
    bool fail_at(std::size_t consumed, std::string message);
    bool expect_literal(std::string_view word);
    bool scan_string(std::string_view& out, std::string& buffer);
    bool scan_number(Number& out);
    // Before the next member or element: false at `close` (consumed) or on failure.
    bool next_in_container(char close, const char* eof_message, const char* separator_message);
    bool begin_container(char open);
    bool enter();
    void leave() { --depth_; }
    bool read_any_at(nlohmann::json& out);

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // Per open container: whether an element or member was already read.
    std::vector<bool> started_;
    std::size_t key_end_ = 0;
    std::string key_buffer_;
    std::string scratch_;
    bool failed_ = false;
    ReadError error_;
};

}  // namespace tvk310_exporter::json
