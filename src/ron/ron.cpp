/*
 * Reads and writes the RON subset that the preference files use. Parser walks the text once with a
 * byte position and builds a Value tree of structs, tuples, lists, maps, strings, chars, numbers
 * kept as their text, booleans and bare identifiers. Every error carries the line and column of
 * the position reached. find_field, expect_struct and as_option then check a parsed record. The
 * write_ functions build compact text with no blanks, which the parser reads back.
 */
#include "ron/ron.hpp"

#include "json/escape.hpp"
#include "text/debug_quote.hpp"
#include "text/utf8.hpp"

#include <cctype>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

namespace tvk310_exporter::ron {
namespace {

// Deep enough for any record of ours; keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 128;

// Identifiers are ASCII only: letters, digits and '_', never starting with a digit.
bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Blanks and any #![enable(...)] attributes may come first, then exactly one value; only
    // blanks and comments may follow it.
    std::expected<Value, Error> document() {
        if (auto e = skip_blank(); !e) return std::unexpected(e.error());
        while (peek() == '#') {
            if (auto e = attribute(); !e) return std::unexpected(e.error());
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
        }
        auto v = value(0);
        if (!v) return v;
        if (auto e = skip_blank(); !e) return std::unexpected(e.error());
        // Catches a second value or stray text, such as the "x" in "() x".
        if (pos_ != s_.size()) return fail("Unexpected text after the value");
        return v;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;

    std::unexpected<Error> fail(std::string message) const {
        Error e{std::move(message), 1, 1};
        for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) {
            if (s_[i] == '\n') {
                ++e.line;
                e.column = 1;
            } else {
                ++e.column;
            }
        }
        return std::unexpected(std::move(e));
    }

    bool at_end() const { return pos_ >= s_.size(); }
    // Past the end, peek gives '\0', so lookahead such as peek(1) never reads outside the text.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }

    std::expected<void, Error> skip_blank() {
        while (!at_end()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '/' && peek(1) == '/') {
                while (!at_end() && peek() != '\n') ++pos_;
            } else if (c == '/' && peek(1) == '*') {
                pos_ += 2;
                int depth = 1;
                while (depth > 0) {
                    if (at_end()) return fail("Unclosed block comment");
                    if (peek() == '/' && peek(1) == '*') {
                        ++depth;
                        pos_ += 2;
                    } else if (peek() == '*' && peek(1) == '/') {
                        --depth;
                        pos_ += 2;
                    } else {
                        ++pos_;
                    }
                }
            } else {
                break;
            }
        }
        return {};
    }

    // An attribute ahead of the value: #![enable(name, ...)]. None of the known extensions
    // changes how our records read, so the names are only checked.
    std::expected<void, Error> attribute() {
        // Every punctuation mark of the attribute may have blanks and comments before it.
        auto expect = [&](char c) -> std::expected<void, Error> {
            if (auto e = skip_blank(); !e) return e;
            if (peek() != c) return fail(fmt::format("Expected '{}' in an attribute", c));
            ++pos_;
            return {};
        };
        ++pos_;  // '#'
        for (char c : {'!', '['})
            if (auto e = expect(c); !e) return e;
        if (auto e = skip_blank(); !e) return e;
        // The start of the word is kept so that the error points at it, not past it.
        const std::size_t word = pos_;
        if (identifier() != "enable") {
            pos_ = word;
            return fail("Expected 'enable' in an attribute");
        }
        if (auto e = expect('('); !e) return e;
        // The first pass never accepts ')', so "enable()" reads an empty name and fails as an
        // unknown extension. Later passes allow a trailing comma before ')'.
        for (bool first = true;; first = false) {
            if (auto e = skip_blank(); !e) return e;
            if (!first && peek() == ')') break;
            const std::size_t start = pos_;
            std::string name = identifier();
            if (name != "unwrap_newtypes" && name != "implicit_some" &&
                name != "unwrap_variant_newtypes") {
                pos_ = start;
                return fail(fmt::format("No RON extension named '{}'", name));
            }
            // after_item consumes a comma but leaves ')' for the check that follows.
            if (auto e = after_item(')'); !e) return e;
            if (peek() == ')') break;
        }
        ++pos_;  // ')'
        return expect(']');
    }

    // Gives an empty text, moving nothing, when the byte at the position is not an identifier
    // character.
    std::string identifier() {
        std::size_t start = pos_;
        while (!at_end() && is_ident_char(peek())) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    std::expected<Value, Error> value(int depth) {
        // Each nesting level in group, list and map passes depth + 1, so nesting deeper than
        // kMaxDepth levels fails here instead of recursing further.
        if (depth > kMaxDepth) return fail("Exceeded recursion limit");
        if (at_end()) return fail("Unexpected end of text");
        char c = peek();
        // An unnamed group gets an empty name, which expect_struct accepts for any record.
        if (c == '(') return group(std::string(), depth);
        if (c == '[') return list(depth);
        if (c == '{') return map(depth);
        if (c == '"') return string_value();
        // An 'r' counts as a raw string only before '"' or '#'; otherwise it starts an identifier,
        // such as a struct name.
        if (c == 'r' && (peek(1) == '"' || peek(1) == '#')) return raw_string();
        if (c == '\'') return char_value();
        if (is_digit(c) || c == '-' || c == '+' || c == '.') return number();
        if (is_ident_start(c)) {
            std::string name = identifier();
            if (name == "true" || name == "false") {
                Value v;
                v.kind = Value::Kind::Bool;
                v.boolean = name == "true";
                return v;
            }
            // Bare inf and NaN are floats kept as text, just as their signed forms are in
            // number().
            if (name == "inf" || name == "NaN") {
                Value v;
                v.kind = Value::Kind::Number;
                v.is_float = true;
                v.text = name;
                return v;
            }
            // Blanks may stand between a name and its '(', so "Some (x)" is the same group as
            // "Some(x)".
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            if (peek() == '(') return group(std::move(name), depth);
            Value v;
            // Any other bare word, such as None, stays an identifier for the caller to judge.
            v.kind = Value::Kind::Identifier;
            v.name = std::move(name);
            return v;
        }
        return fail(unexpected_character());
    }

    // The character at the position, quoted as the JSON reader quotes a text (control characters
    // escaped), so the message stays UTF-8: a byte that begins no character is named in hex.
    std::string unexpected_character() const {
        // Invalid UTF-8 is reported as one hex byte, for example "Unexpected byte 0xFF". A
        // multi-byte character is quoted and also given as its U+ code point.
        const text::Utf8Sequence sequence = text::next_utf8(s_, pos_);
        if (!sequence.valid)
            return fmt::format("Unexpected byte 0x{:02X}", static_cast<unsigned char>(s_[pos_]));
        const std::string_view character = s_.substr(pos_, sequence.length);
        std::string message = "Unexpected character ";
        json::append_quoted(message, character);
        if (sequence.length > 1)
            message +=
                fmt::format(" (U+{:04X})", static_cast<std::uint32_t>(text::code_point(character)));
        return message;
    }

    // After '(' : a struct when the first member is `identifier :`, else a tuple.
    std::expected<Value, Error> group(std::string name, int depth) {
        ++pos_;  // '('
        if (auto e = skip_blank(); !e) return std::unexpected(e.error());
        Value v;
        v.name = std::move(name);
        // The first member is read ahead only to choose between struct and tuple; pos_ then goes
        // back to save so that the loop reads it again. "(a: 1)" is a struct, while "(Some(1))"
        // and "(true)" are tuples.
        std::size_t save = pos_;
        bool is_struct = false;
        if (is_ident_start(peek())) {
            std::string key = identifier();
            // true and false are values, never field names, so a group starting with them is a
            // tuple.
            if (key != "true" && key != "false") {
                if (auto e = skip_blank(); !e) return std::unexpected(e.error());
                is_struct = peek() == ':';
            }
        }
        pos_ = save;
        v.kind = is_struct ? Value::Kind::Struct : Value::Kind::Tuple;
        while (true) {
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            if (peek() == ')') {
                ++pos_;
                return v;
            }
            if (is_struct) {
                // Once the group is a struct, every member needs a name: "(a: 1, 2)" fails at the
                // 2.
                if (!is_ident_start(peek())) return fail("Expected a field name");
                std::string key = identifier();
                if (auto e = skip_blank(); !e) return std::unexpected(e.error());
                if (peek() != ':') return fail("Expected ':' after the field name");
                ++pos_;
                if (auto e = skip_blank(); !e) return std::unexpected(e.error());
                auto item = value(depth + 1);
                if (!item) return item;
                v.fields.emplace_back(std::move(key), std::move(*item));
            } else {
                auto item = value(depth + 1);
                if (!item) return item;
                v.items.push_back(std::move(*item));
            }
            // A comma may be left out only before ')', so a trailing comma is allowed and a
            // missing comma anywhere else fails.
            if (auto e = after_item(')'); !e) return std::unexpected(e.error());
        }
    }

    // After an element: a comma, or the closing bracket (left for the caller).
    std::expected<void, Error> after_item(char close) {
        if (auto e = skip_blank(); !e) return e;
        if (peek() == ',') {
            ++pos_;
            return {};
        }
        if (peek() == close) return {};
        // The end of the text gets its own message rather than "Expected ','".
        if (at_end()) return fail("Unexpected end of text");
        return fail(fmt::format("Expected ',' or '{}'", close));
    }

    std::expected<Value, Error> list(int depth) {
        ++pos_;
        Value v;
        v.kind = Value::Kind::List;
        while (true) {
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            auto item = value(depth + 1);
            if (!item) return item;
            v.items.push_back(std::move(*item));
            if (auto e = after_item(']'); !e) return std::unexpected(e.error());
        }
    }

    std::expected<Value, Error> map(int depth) {
        ++pos_;
        Value v;
        v.kind = Value::Kind::Map;
        while (true) {
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            if (peek() == '}') {
                ++pos_;
                return v;
            }
            // Map keys may be any value, not just strings, and are kept in the order read.
            auto key = value(depth + 1);
            if (!key) return key;
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            if (peek() != ':') return fail("Expected ':' after the map key");
            ++pos_;
            if (auto e = skip_blank(); !e) return std::unexpected(e.error());
            auto item = value(depth + 1);
            if (!item) return item;
            v.entries.emplace_back(std::move(*key), std::move(*item));
            if (auto e = after_item('}'); !e) return std::unexpected(e.error());
        }
    }

    std::expected<Value, Error> number() {
        std::size_t start = pos_;
        // After an optional sign, inf and NaN are taken whole, so "-inf" becomes a float with that
        // text.
        if (peek() == '-' || peek() == '+') ++pos_;
        if (s_.substr(pos_, 3) == "inf" || s_.substr(pos_, 3) == "NaN") {
            pos_ += 3;
            Value v;
            v.kind = Value::Kind::Number;
            v.is_float = true;
            v.text = std::string(s_.substr(start, pos_ - start));
            return v;
        }
        bool digits = false;
        bool is_float = false;
        // The prefixed forms 0x, 0b and 0o read hex digits and '_'. For 0b and 0o the loop stops
        // at anything that is not a decimal digit or '_'.
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'b' || peek(1) == 'o')) {
            char base = peek(1);
            pos_ += 2;
            while (!at_end() &&
                   (std::isxdigit(static_cast<unsigned char>(peek())) || peek() == '_')) {
                if (base != 'x' && !is_digit(peek()) && peek() != '_') break;
                digits = true;
                ++pos_;
            }
        } else {
            // Underscores may sit among the digits, but only a real digit sets `digits`, so "-_"
            // fails with "Expected a number".
            while (!at_end() && (is_digit(peek()) || peek() == '_')) {
                digits = digits || is_digit(peek());
                ++pos_;
            }
            // A '.' followed by a letter or '_' is left alone; any other '.' starts a fraction, so
            // "1.5" and ".5" are both floats.
            if (peek() == '.' && !is_ident_start(peek(1))) {
                is_float = true;
                ++pos_;
                while (!at_end() && (is_digit(peek()) || peek() == '_')) {
                    digits = digits || is_digit(peek());
                    ++pos_;
                }
            }
            // An exponent needs a digit seen before it and at least one digit after its optional
            // sign: "1e5" reads, while "1e" fails.
            if (digits && (peek() == 'e' || peek() == 'E')) {
                is_float = true;
                ++pos_;
                if (peek() == '-' || peek() == '+') ++pos_;
                if (!is_digit(peek())) return fail("Expected digits in the exponent");
                while (!at_end() && is_digit(peek())) ++pos_;
            }
        }
        if (!digits) return fail("Expected a number");
        // A type suffix such as 5u8 or 1.0f32 belongs to the number.
        while (!at_end() && is_ident_char(peek())) ++pos_;
        Value v;
        v.kind = Value::Kind::Number;
        v.is_float = is_float;
        // Only the spelling is kept, suffix included; no numeric value is computed here.
        v.text = std::string(s_.substr(start, pos_ - start));
        return v;
    }

    // One escape after the backslash, appended to `out`.
    std::expected<void, Error> escape(std::string& out) {
        // Called with pos_ on the backslash; on success pos_ ends past the whole escape.
        ++pos_;  // backslash
        if (at_end()) return fail("Unexpected end of text in an escape");
        char c = peek();
        ++pos_;
        switch (c) {
            case '"':
                out += '"';
                return {};
            case '\'':
                out += '\'';
                return {};
            case '\\':
                out += '\\';
                return {};
            case '/':
                out += '/';
                return {};
            case 'b':
                out += '\b';
                return {};
            case 'f':
                out += '\f';
                return {};
            case 'n':
                out += '\n';
                return {};
            case 'r':
                out += '\r';
                return {};
            case 't':
                out += '\t';
                return {};
            case '0':
                out += '\0';
                return {};
            case 'x': {
                // \x takes exactly two hex digits and only values up to 0x7F, so it always yields
                // one ASCII byte.
                if (pos_ + 2 > s_.size()) return fail("Invalid escape");
                unsigned cp = 0;
                auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 2, cp, 16);
                if (r.ec != std::errc() || r.ptr != s_.data() + pos_ + 2 || cp > 0x7F)
                    return fail("Invalid escape");
                pos_ += 2;
                out += static_cast<char>(cp);
                return {};
            }
            case 'u': {
                if (peek() != '{') return fail("Invalid escape");
                std::size_t close = s_.find('}', pos_);
                if (close == std::string_view::npos || close == pos_ + 1 || close > pos_ + 7)
                    return fail("Invalid escape");
                std::uint32_t cp = 0;
                auto r = std::from_chars(s_.data() + pos_ + 1, s_.data() + close, cp, 16);
                // Surrogates and values above U+10FFFF are refused; any other value is appended as
                // UTF-8.
                if (r.ec != std::errc() || r.ptr != s_.data() + close || cp > 0x10FFFF ||
                    (cp >= 0xD800 && cp <= 0xDFFF))
                    return fail("Invalid escape");
                pos_ = close + 1;
                json::append_utf8(out, cp);
                return {};
            }
            default:
                // Steps back so the error points at the letter after the backslash.
                --pos_;
                return fail("Invalid escape");
        }
    }

    std::expected<Value, Error> string_value() {
        ++pos_;
        Value v;
        v.kind = Value::Kind::String;
        while (true) {
            if (at_end()) return fail("Unclosed string");
            char c = peek();
            if (c == '"') {
                ++pos_;
                return v;
            }
            if (c == '\\') {
                if (auto e = escape(v.text); !e) return std::unexpected(e.error());
            } else {
                // Bytes other than escapes are copied unchanged, raw line breaks included.
                v.text += c;
                ++pos_;
            }
        }
    }

    std::expected<Value, Error> raw_string() {
        ++pos_;  // 'r'
        std::size_t hashes = 0;
        while (peek() == '#') {
            ++hashes;
            ++pos_;
        }
        if (peek() != '"') return fail("Expected '\"' in a raw string");
        ++pos_;
        // The closing mark is '"' followed by as many '#' as were opened. A raw string has no
        // escapes, so r#"a"b"# gives a"b.
        std::string close(hashes + 1, '#');
        close[0] = '"';
        std::size_t end = s_.find(close, pos_);
        if (end == std::string_view::npos) return fail("Unclosed raw string");
        Value v;
        v.kind = Value::Kind::String;
        v.text = std::string(s_.substr(pos_, end - pos_));
        pos_ = end + close.size();
        return v;
    }

    std::expected<Value, Error> char_value() {
        ++pos_;
        Value v;
        v.kind = Value::Kind::Char;
        if (at_end()) return fail("Unclosed char");
        if (peek() == '\\') {
            if (auto e = escape(v.text); !e) return std::unexpected(e.error());
        } else {
            // One UTF-8 sequence.
            unsigned char lead = static_cast<unsigned char>(peek());
            // The length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two,
            // below 0xF0 three, else four.
            std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (pos_ + len > s_.size()) return fail("Unclosed char");
            v.text = std::string(s_.substr(pos_, len));
            pos_ += len;
        }
        // A char holds exactly one character or escape; anything more before the quote fails.
        if (peek() != '\'') return fail("Expected the end of a char");
        ++pos_;
        return v;
    }
};

std::expected<const Value*, std::string> find_field(const Value& record, std::string_view name,
                                                    std::string_view field, bool required) {
    if (auto ok = expect_struct(record, name); !ok) return std::unexpected(ok.error());
    const Value* found = nullptr;
    // The whole field list is scanned, so a key given twice is refused even after the first match.
    for (const auto& [key, v] : record.fields) {
        if (key != field) continue;
        if (found != nullptr) return std::unexpected(fmt::format("Duplicate field `{}`", field));
        found = &v;
    }
    // An optional field that is absent gives a null pointer rather than an error.
    if (found == nullptr && required)
        return std::unexpected(fmt::format("Unexpected missing field named `{}`", field));
    return found;
}

}  // namespace

std::optional<const Value*> Value::as_option() const {
    // There are three outcomes. None gives an engaged optional holding null, and Some with exactly
    // one item gives that item. Anything else gives nullopt, meaning the value is not an option at
    // all.
    if (kind == Kind::Identifier && name == "None") return nullptr;
    if (kind == Kind::Tuple && name == "Some" && items.size() == 1) return &items.front();
    return std::nullopt;
}

Value::Value() = default;

std::expected<Value, Error> parse(std::string_view text) { return Parser(text).document(); }

std::expected<void, std::string> check_file_text(std::string_view text) {
    // Only the size is checked; the content is left to the parser.
    if (text.size() > MAX_FILE_TEXT)
        return std::unexpected(std::string("The file is larger than 1 MiB"));
    return {};
}

std::expected<void, std::string> expect_struct(const Value& record, std::string_view name) {
    // An empty group "()" reads as a struct without fields.
    bool empty_group = record.kind == Value::Kind::Tuple && record.items.empty();
    if (record.kind != Value::Kind::Struct && !empty_group)
        return std::unexpected(fmt::format("Expected struct {}", name));
    // An unnamed record matches any name; a named one must match exactly.
    if (!record.name.empty() && record.name != name)
        return std::unexpected(
            fmt::format("Expected struct '{}' but found '{}'", name, record.name));
    return {};
}

std::expected<const Value*, std::string> required_field(const Value& record, std::string_view name,
                                                        std::string_view field) {
    return find_field(record, name, field, true);
}

std::expected<const Value*, std::string> optional_field(const Value& record, std::string_view name,
                                                        std::string_view field) {
    return find_field(record, name, field, false);
}

std::string write_string(std::string_view text) { return text::debug_quoted(text); }

std::string write_bool(bool value) { return value ? "true" : "false"; }

std::string write_optional_string(const std::optional<std::string>& text) {
    return text ? "Some(" + write_string(*text) + ")" : "None";
}

// Fields are joined with ',' with no blanks and no trailing comma. Each value must already be
// written RON, as in (client:"x",imported_from:None).
std::string write_struct(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out = "(";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += fields[i].first;
        out += ':';
        out += fields[i].second;
    }
    return out + ")";
}

}  // namespace tvk310_exporter::ron
