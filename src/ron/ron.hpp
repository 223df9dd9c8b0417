#pragma once
// A small RON codec: a reader into a value tree (blanks, // and nested /* */ comments, trailing
// commas, structs with or without their name, tuples, lists, maps, options, numbers, chars,
// strings and raw strings; #![enable(...)] attributes are checked but their relaxations, such
// as a bare value for an option, are not applied) and the pieces to write the compact form of
// a record.
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvk310_exporter::ron {

struct Error {
    std::string message;
    std::size_t line = 1;    // 1-based
    std::size_t column = 1;  // 1-based, in bytes
};

struct Value {
    enum class Kind {
        Bool,
        Number,  // `text` holds the number as written; `is_float` when it has a point or exponent
        String,
        Char,
        Identifier,  // a bare name: None, a unit variant or a unit struct
        Tuple,       // (a, b), Name(a, b), Some(x); () is the empty tuple without a name
        Struct,      // (key: value, ...) or Name(key: value, ...)
        List,        // [a, b]
        Map,         // {k: v, ...}
    };

    // Declared here and defaulted in ron.cpp: clang 14 cannot otherwise decide whether a Value
    // is default-constructible while the pairs of Values below are being formed.
    Value();

    Kind kind = Kind::Tuple;
    bool boolean = false;
    bool is_float = false;
    std::string text;          // Number, String, Char: the content
    std::string name;          // Identifier; Tuple and Struct: may be empty
    std::vector<Value> items;  // Tuple, List
    std::vector<std::pair<std::string, Value>> fields;  // Struct, in the order written
    std::vector<std::pair<Value, Value>> entries;       // Map

    // None gives an empty optional (nullptr inside), Some(x) gives x; nothing else is an option.
    std::optional<const Value*> as_option() const;
};

// Reads one value; only blanks and comments may follow it.
std::expected<Value, Error> parse(std::string_view text);

// The files kept in RON hold a few fields that the program writes itself, while a value tree
// costs many times the bytes of its text: a text above this size is refused before it is parsed.
inline constexpr std::size_t MAX_FILE_TEXT = 1024 * 1024;
// "The file is larger than 1 MiB" for a text above MAX_FILE_TEXT; the readers of the RON files
// check this first, and read no more than MAX_FILE_TEXT + 1 bytes of a file.
std::expected<void, std::string> check_file_text(std::string_view text);

// How a record is read from a parsed value: a struct, without a name or with exactly `name`.
// Returns the value of `field` when it is present exactly once; absent or repeated is a failure.
std::expected<const Value*, std::string> required_field(const Value& record, std::string_view name,
                                                        std::string_view field);
// The same for a field that may be absent (gives nullptr); repeated is still a failure.
std::expected<const Value*, std::string> optional_field(const Value& record, std::string_view name,
                                                        std::string_view field);
// Checks that `record` is a struct named `name` or unnamed.
std::expected<void, std::string> expect_struct(const Value& record, std::string_view name);

// Writing, compact: a RON string in double quotes, escaped as every debug text of the program
// is (text/debug_quote.hpp), a boolean, an option.
std::string write_string(std::string_view text);
std::string write_bool(bool value);
std::string write_optional_string(const std::optional<std::string>& text);

// "(k1:v1,k2:v2)": a struct without its name; the values are already written RON texts.
std::string write_struct(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace tvk310_exporter::ron
