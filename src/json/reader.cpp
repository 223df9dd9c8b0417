/*
 * Parses JSON text as a pull reader. The caller asks what comes next with peek, walks objects with
 * begin_object and next_key and arrays with begin_array and next_element, takes scalars with the
 * read_ methods, skip_value or read_any, and ends with finish. All of these advance one shared
 * position, pos_, over text_, while started_ and the depth counter guard separators and nesting.
 * The first error sets failed_ and error_; after that every call returns false and that error is
 * kept.
 */
#include "json/reader.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "json/escape.hpp"
#include "json/number_format.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::json {

namespace {

// Only these four bytes count as JSON whitespace; a form feed or any other byte stops
// skip_whitespace.
bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-hex character, which read_hex4 reports as an invalid escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence at text[i] (lead byte >= 0x80), or 0.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
    // A zero result makes scan_string report "invalid UTF-8 in string" at the lead byte.
    const text::Utf8Sequence sequence = text::next_utf8(text, i);
    return sequence.valid ? sequence.length : 0;
}

}  // namespace

bool Reader::fail_at(std::size_t consumed, std::string message) {
    if (failed_) return false;
    failed_ = true;
    // Clamped so that a position past the end still maps to the last byte.
    consumed = std::min(consumed, text_.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    // A line feed that is itself the offending byte is reported on the line it ends.
    const std::size_t counted =
        consumed > 0 && text_[consumed - 1] == '\n' ? consumed - 1 : consumed;
    for (std::size_t i = 0; i < counted; ++i) {
        if (text_[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    error_ = ReadError{std::move(message), line, consumed - line_start};
    return false;
}

// Names the byte just before pos_, which is the last byte read.
bool Reader::fail_here(std::string message) { return fail_at(pos_, std::move(message)); }
// Names the closing quote of the key last read by next_key.
bool Reader::fail_at_key(std::string message) { return fail_at(key_end_, std::move(message)); }
// Skips whitespace first, so the error names the first byte of the value found.
bool Reader::fail_at_value(std::string message) {
    skip_whitespace();
    return fail_at(pos_ + 1, std::move(message));
}

void Reader::skip_whitespace() {
    while (pos_ < text_.size() && is_whitespace(text_[pos_])) ++pos_;
}

// Classifies by the first byte without consuming it. A t, f or n only announces a literal, which
// expect_literal then checks in full. After a failure it answers Kind::invalid.
Kind Reader::peek() {
    if (failed_) return Kind::invalid;
    skip_whitespace();
    if (pos_ >= text_.size()) return Kind::end;
    switch (text_[pos_]) {
        case '{':
            return Kind::object;
        case '[':
            return Kind::array;
        case '"':
            return Kind::string;
        case 't':
        case 'f':
            return Kind::boolean;
        case 'n':
            return Kind::null;
        default:
            if (text_[pos_] == '-' || is_digit(text_[pos_])) return Kind::number;
            return Kind::invalid;
    }
}

bool Reader::enter() {
    // The opening bracket has already been consumed, so exceeding max_depth names it.
    if (++depth_ > max_depth) return fail_here("recursion limit exceeded");
    return true;
}

bool Reader::begin_container(char open) {
    if (failed_) return false;
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != open) {
        return fail_at_value(open == '{' ? "expected `{`" : "expected `[`");
    }
    ++pos_;
    if (!enter()) return false;
    // One flag per open container, false until its first member, so a comma is demanded only
    // between members.
    started_.push_back(false);
    return true;
}

bool Reader::begin_object() { return begin_container('{'); }
bool Reader::begin_array() { return begin_container('['); }

// Returns true when another member follows, with pos_ on it. It returns false both when the
// container closes (after popping its flag and calling leave()) and on error, so callers check
// failed_ to tell the two apart.
bool Reader::next_in_container(char close, const char* eof_message, const char* separator_message) {
    if (failed_) return false;
    skip_whitespace();
    if (pos_ >= text_.size()) return fail_here(eof_message);
    if (text_[pos_] == close) {
        ++pos_;
        started_.pop_back();
        leave();
        return false;
    }
    if (started_.back()) {
        if (text_[pos_] != ',') return fail_at(pos_ + 1, separator_message);
        ++pos_;
        skip_whitespace();
        if (pos_ >= text_.size()) return fail_here(eof_message);
        // Example: in [1,] the comma is accepted, then the bracket is refused and named.
        if (text_[pos_] == close) return fail_at(pos_ + 1, "trailing comma");
    }
    started_.back() = true;
    return true;
}

// On success pos_ stands just after the colon, ready for the value. A key view into key_buffer_
// holds only until the next escaped key is read.
bool Reader::next_key(std::string_view& key) {
    if (!next_in_container('}', "EOF while parsing an object", "expected `,` or `}`")) return false;
    if (text_[pos_] != '"') return fail_at(pos_ + 1, "key must be a string");
    if (!scan_string(key, key_buffer_)) return false;
    // Kept for fail_at_key; this is the position one past the key's closing quote.
    key_end_ = pos_;
    skip_whitespace();
    if (pos_ >= text_.size()) return fail_here("EOF while parsing an object");
    if (text_[pos_] != ':') return fail_at(pos_ + 1, "expected `:`");
    ++pos_;
    return true;
}

bool Reader::next_element() {
    return next_in_container(']', "EOF while parsing a list", "expected `,` or `]`");
}

// Works in two passes. The first loop scans to the closing quote and, if it finds no escape,
// returns a view straight into text_. At the first backslash the scanned prefix is copied into
// buffer and the second loop decodes the rest there, so `out` then views buffer and is valid only
// until that buffer is reused.
bool Reader::scan_string(std::string_view& out, std::string& buffer) {
    // text_[pos_] is the opening quote.
    ++pos_;
    const std::size_t start = pos_;
    bool escaped = false;
    while (true) {
        if (pos_ >= text_.size()) return fail_here("EOF while parsing a string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') break;
        if (c == '\\') {
            escaped = true;
            break;
        }
        // Raw bytes below 0x20 are refused; they must be escaped.
        if (c < 0x20) return fail_at(pos_ + 1, "control character in string");
        if (c >= 0x80) {
            // A multi-byte sequence is checked and skipped whole, so pos_ never lands inside one.
            const std::size_t length = utf8_sequence(text_, pos_);
            if (length == 0) return fail_at(pos_ + 1, "invalid UTF-8 in string");
            pos_ += length;
        } else {
            ++pos_;
        }
    }
    if (!escaped) {
        out = text_.substr(start, pos_ - start);
        ++pos_;
        return true;
    }
    buffer.assign(text_.data() + start, pos_ - start);
    while (true) {
        if (pos_ >= text_.size()) return fail_here("EOF while parsing a string");
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            ++pos_;
            break;
        }
        if (c < 0x20) return fail_at(pos_ + 1, "control character in string");
        if (c >= 0x80) {
            const std::size_t length = utf8_sequence(text_, pos_);
            if (length == 0) return fail_at(pos_ + 1, "invalid UTF-8 in string");
            buffer.append(text_.data() + pos_, length);
            pos_ += length;
            continue;
        }
        if (c != '\\') {
            buffer += static_cast<char>(c);
            ++pos_;
            continue;
        }
        ++pos_;
        if (pos_ >= text_.size()) return fail_here("EOF while parsing a string");
        const char e = text_[pos_++];
        switch (e) {
            case '"':
                buffer += '"';
                break;
            case '\\':
                buffer += '\\';
                break;
            case '/':
                buffer += '/';
                break;
            case 'b':
                buffer += '\b';
                break;
            case 'f':
                buffer += '\f';
                break;
            case 'n':
                buffer += '\n';
                break;
            case 'r':
                buffer += '\r';
                break;
            case 't':
                buffer += '\t';
                break;
            case 'u': {
                auto read_hex4 = [&](std::uint32_t& value) {
                    value = 0;
                    for (int k = 0; k < 4; ++k) {
                        if (pos_ >= text_.size()) return fail_here("EOF while parsing a string");
                        const int h = hex_value(text_[pos_]);
                        if (h < 0) return fail_at(pos_ + 1, "invalid escape");
                        value = value * 16 + static_cast<std::uint32_t>(h);
                        ++pos_;
                    }
                    return true;
                };
                std::uint32_t cp;
                if (!read_hex4(cp)) return false;
                // A low surrogate cannot start a pair, and a high one must be followed at once by
                // a backslash-u escape holding a low one.
                if (cp >= 0xDC00 && cp <= 0xDFFF) return fail_here("lone surrogate in hex escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
                        return fail_here("lone surrogate in hex escape");
                    }
                    pos_ += 2;
                    std::uint32_t low;
                    if (!read_hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail_here("lone surrogate in hex escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(buffer, cp);
                break;
            }
            default:
                // Any other escaped character, including an escaped raw line feed, is refused.
                return fail_here("invalid escape");
        }
    }
    out = buffer;
    return true;
}

// Copies the decoded text, because the view from scan_string may point into scratch_.
bool Reader::read_string(std::string& out) {
    if (failed_) return false;
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '"') return fail_invalid_type("a string");
    std::string_view view;
    if (!scan_string(view, scratch_)) return false;
    out.assign(view);
    return true;
}

// Expects peek to have placed pos_ on the literal. Example: at "trux" three bytes match and the
// error names x; at "tru" ending the text it is an EOF error.
bool Reader::expect_literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
        // Name the first byte that breaks the word.
        std::size_t k = 0;
        while (pos_ + k < text_.size() && k < word.size() && text_[pos_ + k] == word[k]) ++k;
        if (pos_ + k >= text_.size()) return fail_at(text_.size(), "EOF while parsing a value");
        return fail_at(pos_ + k + 1, "expected value");
    }
    pos_ += word.size();
    return true;
}

bool Reader::read_bool(bool& out) {
    // A kind mismatch becomes an invalid-type error, unless peek is answering after an earlier
    // failure.
    if (peek() != Kind::boolean) return failed_ ? false : fail_invalid_type("a boolean");
    if (text_[pos_] == 't') {
        if (!expect_literal("true")) return false;
        out = true;
    } else {
        if (!expect_literal("false")) return false;
        out = false;
    }
    return true;
}

bool Reader::read_null() {
    if (peek() != Kind::null) return failed_ ? false : fail_invalid_type("null");
    return expect_literal("null");
}

// Keeps strictly to the JSON number grammar: no leading zeros, no plus sign in front, and digits
// required after the point and after e. An integer with no fraction and no exponent keeps its
// exact magnitude when it fits; every other number goes through a double. On success `text` views
// the number as written.
bool Reader::scan_number(Number& out) {
    const std::size_t start = pos_;
    out = Number{};
    if (text_[pos_] == '-') {
        out.negative = true;
        ++pos_;
    }
    if (pos_ >= text_.size()) return fail_here("EOF while parsing a value");
    if (!is_digit(text_[pos_])) return fail_at(pos_ + 1, "invalid number");
    const std::size_t int_start = pos_;
    // A leading zero must stand alone: 0 and 0.5 pass, while 01 fails at the 1.
    if (text_[pos_] == '0') {
        ++pos_;
        if (pos_ < text_.size() && is_digit(text_[pos_]))
            return fail_at(pos_ + 1, "invalid number");
    } else {
        while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    }
    const std::size_t int_end = pos_;
    bool fraction = false, exponent = false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
        fraction = true;
        ++pos_;
        if (pos_ >= text_.size()) return fail_here("EOF while parsing a value");
        if (!is_digit(text_[pos_])) return fail_at(pos_ + 1, "invalid number");
        while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    }
    long long exp_value = 0;
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        exponent = true;
        ++pos_;
        bool exp_negative = false;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            exp_negative = text_[pos_] == '-';
            ++pos_;
        }
        if (pos_ >= text_.size()) return fail_here("EOF while parsing a value");
        if (!is_digit(text_[pos_])) return fail_at(pos_ + 1, "invalid number");
        while (pos_ < text_.size() && is_digit(text_[pos_])) {
            // Accumulation stops once the value reaches 100000, which keeps huge exponents from
            // overflowing while still marking them far out of range; exp_value only serves the
            // out-of-range test below.
            if (exp_value < 100000) exp_value = exp_value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (exp_negative) exp_value = -exp_value;
    }
    out.text = text_.substr(start, pos_ - start);
    out.integer_form = !fraction && !exponent;
    if (out.integer_form) {
        std::uint64_t magnitude = 0;
        bool overflow = false;
        for (std::size_t i = int_start; i < int_end; ++i) {
            const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
            // Stops before magnitude * 10 + digit could pass the 64-bit maximum.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                overflow = true;
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        // A negative integer may reach 2^63, so -9223372036854775808 fits; a positive one may
        // reach 2^64 - 1.
        const std::uint64_t limit =
            out.negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::uint64_t>::max();
        out.fits = !overflow && magnitude <= limit;
        if (out.fits) {
            out.magnitude = magnitude;
            return true;
        }
    }
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(out.text.data(), out.text.data() + out.text.size(), value);
    (void)ptr;
    // Example 1e400: int_digits 1 and first 0, so 400 + 1 - 0 - 1 = 400 > 0, which is an error.
    // Example 0.0001e-400: the first nonzero digit has index 4, so -400 + 1 - 4 - 1 = -404, and
    // the number reads as zero with its sign.
    if (ec == std::errc::result_out_of_range) {
        // Too large is an error; too small is zero. The decimal exponent of the first significant
        // digit tells them apart.
        long long first = -1;
        long long digit_index = 0;
        for (std::size_t i = int_start; i < pos_; ++i) {
            const char c = text_[i];
            if (c == 'e' || c == 'E') break;
            if (c == '.') continue;
            if (c != '0') {
                first = digit_index;
                break;
            }
            ++digit_index;
        }
        const auto int_digits = static_cast<long long>(int_end - int_start);
        if (first >= 0 && exp_value + int_digits - first - 1 > 0) {
            return fail_here("number out of range");
        }
        value = out.negative ? -0.0 : 0.0;
    } else if (ec != std::errc{} || !std::isfinite(value)) {
        return fail_here("number out of range");
    }
    out.value = value;
    return true;
}

bool Reader::read_number(Number& out) {
    if (peek() != Kind::number) return failed_ ? false : fail_invalid_type("a number");
    return scan_number(out);
}

// Reads the value that is actually there only to describe it, then reports at `at`, the value's
// first byte. Example: reading a number at "abc" gives: invalid type: string "abc", expected a
// number. If that value is itself malformed, its own syntax error is the one kept.
bool Reader::fail_invalid_type(std::string_view expected) {
    if (failed_) return false;
    const Kind kind = peek();
    if (failed_) return false;
    const std::size_t at = pos_ + 1;
    std::string found;
    switch (kind) {
        case Kind::object:
            found = "map";
            break;
        case Kind::array:
            found = "sequence";
            break;
        case Kind::null:
            if (!expect_literal("null")) return false;
            found = "null";
            break;
        case Kind::boolean: {
            const bool value = text_[pos_] == 't';
            if (!expect_literal(value ? "true" : "false")) return false;
            found = value ? "boolean `true`" : "boolean `false`";
            break;
        }
        case Kind::string: {
            std::string_view view;
            if (!scan_string(view, scratch_)) return false;
            found = "string ";
            append_quoted(found, view);
            break;
        }
        case Kind::number: {
            Number number;
            if (!scan_number(number)) return false;
            if (number.integer_form) {
                // Integers are shown as written and other numbers in the shortest double form, so
                // 1.50 shows as 1.5.
                found = fmt::format("integer `{}`", number.text);
            } else {
                found = fmt::format("floating point `{}`", format_double(number.value));
            }
            break;
        }
        case Kind::end:
            return fail_here("EOF while parsing a value");
        case Kind::invalid:
            return fail_at(pos_ + 1, "expected value");
    }
    return fail_at(at, fmt::format("invalid type: {}, expected {}", found, expected));
}

bool Reader::read_any(nlohmann::json& out) {
    if (failed_) return false;
    return read_any_at(out);
}

bool Reader::read_any_at(nlohmann::json& out) {
    switch (peek()) {
        case Kind::object: {
            if (!begin_object()) return false;
            out = nlohmann::json::object();
            auto& members = out.get_ref<nlohmann::json::object_t&>();
            std::string_view key;
            while (next_key(key)) {
                // A later duplicate replaces the earlier member.
                auto& slot = members[std::string(key)];
                slot = nullptr;
                if (!read_any_at(slot)) return false;
            }
            // The loop ends both when the container closes and on error; failed_ tells which.
            return !failed_;
        }
        case Kind::array: {
            if (!begin_array()) return false;
            out = nlohmann::json::array();
            auto& elements = out.get_ref<nlohmann::json::array_t&>();
            while (next_element()) {
                elements.emplace_back();
                if (!read_any_at(elements.back())) return false;
            }
            return !failed_;
        }
        case Kind::string: {
            std::string_view view;
            if (!scan_string(view, scratch_)) return false;
            out = std::string(view);
            return true;
        }
        case Kind::number: {
            Number number;
            if (!scan_number(number)) return false;
            if (number.integer_form && number.fits) {
                if (number.negative) {
                    // The unsigned subtraction wraps, so magnitude 2^63 yields the smallest int64
                    // without signed overflow.
                    out = static_cast<std::int64_t>(0 - number.magnitude);
                } else {
                    out = number.magnitude;
                }
            } else {
                // Fractions, exponents and integers too large for 64 bits are stored as doubles.
                out = number.value;
            }
            return true;
        }
        case Kind::boolean: {
            bool value = false;
            if (!read_bool(value)) return false;
            out = value;
            return true;
        }
        case Kind::null:
            if (!expect_literal("null")) return false;
            out = nullptr;
            return true;
        case Kind::end:
            return fail_here("EOF while parsing a value");
        case Kind::invalid:
            // peek also answers invalid after a failure, so only a genuinely bad byte gets a new
            // error.
            return failed_ ? false : fail_at(pos_ + 1, "expected value");
    }
    return false;
}

// Checks and passes over one value without building it, using an explicit stack of open brackets
// instead of recursion and with no depth limit. After each complete value the inner loop consumes
// commas and closers; a comma inside an object also reads the next key and colon, so the outer
// switch always starts at a value.
bool Reader::skip_value() {
    if (failed_) return false;
    // Iterative, so that no depth of skipped input can exhaust the stack.
    std::vector<char> open;  // '{' or '['
    std::string_view ignored;
    while (true) {
        // Here a value is expected.
        switch (peek()) {
            case Kind::object:
                ++pos_;
                skip_whitespace();
                // An empty {} is complete at once; break leaves the switch for the closing loop.
                if (pos_ < text_.size() && text_[pos_] == '}') {
                    ++pos_;
                    break;
                }
                if (pos_ >= text_.size()) return fail_here("EOF while parsing an object");
                if (text_[pos_] != '"') return fail_at(pos_ + 1, "key must be a string");
                if (!scan_string(ignored, scratch_)) return false;
                skip_whitespace();
                if (pos_ >= text_.size()) return fail_here("EOF while parsing an object");
                if (text_[pos_] != ':') return fail_at(pos_ + 1, "expected `:`");
                ++pos_;
                // The first key and its colon are read here, so the next pass starts at that
                // member's value.
                open.push_back('{');
                continue;
            case Kind::array:
                ++pos_;
                skip_whitespace();
                if (pos_ < text_.size() && text_[pos_] == ']') {
                    ++pos_;
                    break;
                }
                open.push_back('[');
                continue;
            case Kind::string:
                if (!scan_string(ignored, scratch_)) return false;
                break;
            case Kind::number: {
                Number number;
                if (!scan_number(number)) return false;
                break;
            }
            case Kind::boolean:
                if (!expect_literal(text_[pos_] == 't' ? "true" : "false")) return false;
                break;
            case Kind::null:
                if (!expect_literal("null")) return false;
                break;
            case Kind::end:
                return fail_here("EOF while parsing a value");
            case Kind::invalid:
                return failed_ ? false : fail_at(pos_ + 1, "expected value");
        }
        // A value is complete; close what it completes.
        while (true) {
            // With nothing open, the value just finished is the one that was asked for.
            if (open.empty()) return true;
            skip_whitespace();
            if (pos_ >= text_.size()) {
                return fail_here(open.back() == '{' ? "EOF while parsing an object"
                                                    : "EOF while parsing a list");
            }
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                skip_whitespace();
                if (pos_ >= text_.size()) return fail_here("EOF while parsing a value");
                // Example: {"a":1,} fails here, naming the brace.
                if (text_[pos_] == '}' || text_[pos_] == ']')
                    return fail_at(pos_ + 1, "trailing comma");
                if (open.back() == '{') {
                    if (text_[pos_] != '"') return fail_at(pos_ + 1, "key must be a string");
                    if (!scan_string(ignored, scratch_)) return false;
                    skip_whitespace();
                    if (pos_ >= text_.size()) return fail_here("EOF while parsing an object");
                    if (text_[pos_] != ':') return fail_at(pos_ + 1, "expected `:`");
                    ++pos_;
                }
                break;  // the next value
            }
            // A closer of the wrong kind, such as ] inside an object, falls through to the error
            // below.
            if ((c == '}' && open.back() == '{') || (c == ']' && open.back() == '[')) {
                ++pos_;
                open.pop_back();
                continue;
            }
            return fail_at(pos_ + 1,
                           open.back() == '{' ? "expected `,` or `}`" : "expected `,` or `]`");
        }
    }
}

// Called after the top-level value; only whitespace may follow it.
bool Reader::finish() {
    if (failed_) return false;
    skip_whitespace();
    // Example: "1 2" fails here, naming the 2.
    if (pos_ < text_.size()) return fail_at(pos_ + 1, "trailing characters");
    return true;
}

}  // namespace tvk310_exporter::json
