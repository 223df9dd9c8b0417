// One declaration per record: a table of fields (JSON key, in-memory name, member) from which
// its reading (object and positional form), pretty writing, debug text and hash feed are all
// derived. A table that leaves out a member of its record does not build.
//
// A table is an explicit specialisation of `record::Record`, written with TVK_RECORD inside
// namespace tvk310_exporter::record, in a header that every user of the record includes (or in
// the one source file that uses it). A record declared with TVK_TRANSPARENT_RECORD stands in its
// JSON for its one field.
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "hash/feed.hpp"
#include "hash/hasher.hpp"
#include "json/number_format.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::record {

// One entry of a table; the reader, writer, debug text and hash feed reach the value only through
// `member`, while `key` and `name` only label it.
template <class R, class M>
struct Field {
    std::string_view key;   // as read and written
    std::string_view name;  // in-memory name, as the debug text shows it
    M R::*member;
};

// Deduces R and M from the member pointer, so a table entry needs no explicit template arguments.
template <class R, class M>
constexpr Field<R, M> field(std::string_view key, std::string_view name, M R::*member) {
    return {key, name, member};
}

// A field whose JSON key and in-memory name are the member's own name: TVK_FIELD(code) is
// field("code", "code", &R::code).
#define TVK_FIELD(member) field(#member, #member, &R::member)

// Specialised next to each record: `type_name` and `fields` (a tuple of Field).
template <class R>
struct Record;

// Declares the table of a record: its type name (the last part of `Type`) and its fields in
// declaration order.
#define TVK_RECORD(Type, ...)                                                       \
    template <>                                                                     \
    struct Record<Type> {                                                           \
        using R = Type;                                                             \
        static constexpr std::string_view type_name =                               \
            std::string_view(#Type).substr(std::string_view(#Type).rfind(':') + 1); \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__);                \
    }

// The same for a record that stands in its JSON for its one field.
#define TVK_TRANSPARENT_RECORD(Type, Field)                                         \
    template <>                                                                     \
    struct Record<Type> {                                                           \
        using R = Type;                                                             \
        static constexpr std::string_view type_name =                               \
            std::string_view(#Type).substr(std::string_view(#Type).rfind(':') + 1); \
        static constexpr bool transparent = true;                                   \
        static constexpr auto fields = std::make_tuple(Field);                      \
    }

// Holds once a Record specialisation for R is visible; the last branch of read_value, write_value
// and append_debug asserts it, so a member type with no rule and no table stops the build there.
template <class R>
concept IsRecord = requires {
    { Record<R>::type_name } -> std::convertible_to<std::string_view>;
    Record<R>::fields;
};

// The number of members of an aggregate, so that a table that forgets a member fails to build.
struct AnyMember {
    // Declared but never defined; it appears only in unevaluated brace-initialisation tests, where
    // it converts to whatever type the next member needs.
    template <class T>
    operator T() const;
};
// Adds one AnyMember at a time for as long as T can still be brace-initialised from them; for a
// record of three members T{AnyMember{}, AnyMember{}, AnyMember{}} builds and a fourth does not,
// so it returns 3.
template <class T, class... A>
constexpr std::size_t aggregate_arity() {
    if constexpr (requires { T{A{}..., AnyMember{}}; }) {
        return aggregate_arity<T, A..., AnyMember>();
    } else {
        return sizeof...(A);
    }
}

template <class R>
constexpr std::size_t field_count =
    std::tuple_size_v<std::remove_cvref_t<decltype(Record<R>::fields)>>;

// The table of R, checked against the record: every use of a table goes through here.
template <class R>
constexpr const auto& fields_of() {
    // Each instantiation of fields_of runs this check, so a member added to a record without a
    // table entry breaks the build wherever the table is first used.
    static_assert(field_count<R> == aggregate_arity<R>(), "field table does not cover the record");
    return Record<R>::fields;
}

template <class R>
constexpr bool is_transparent() {
    // Records declared with TVK_RECORD have no `transparent` member and take the else branch.
    if constexpr (requires { Record<R>::transparent; }) {
        static_assert(!Record<R>::transparent || field_count<R> == 1,
                      "a transparent record has one field");
        return Record<R>::transparent;
    } else {
        return false;
    }
}

template <class R>
std::string expected_kind() {
    return fmt::format("struct {}", Record<R>::type_name);
}

template <class R>
std::string positional_text() {
    constexpr std::size_t n = field_count<R>;
    // For a record named Point with two fields this gives "struct Point with 2 elements"; with one
    // field the final s is dropped.
    return fmt::format("struct {} with {} element{}", Record<R>::type_name, n, n == 1 ? "" : "s");
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Only these five types can be read; any other integral member type stops the build at the
// static_assert, whose condition depends on T so that it fires only when that branch is
// instantiated.
template <class T>
constexpr std::string_view integer_name() {
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return "u8";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "i32";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "u32";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "i64";
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return "u64";
    else
        static_assert(sizeof(T) == 0, "integer type without a name");
}

// ---------------------------------------------------------------------------------------------
// Reading

template <class T>
bool read_value(json::Reader& reader, T& out);

// Reads a JSON number into T, refusing values that are not in integer form and values outside T's
// range, each with its own message.
template <class T>
bool read_integer(json::Reader& reader, T& out) {
    if (reader.peek() != json::Kind::number) {
        // When peek itself failed, the reader's error stands; only a well-formed value of another
        // kind gets the type error.
        return reader.failed() ? false : reader.fail_invalid_type(integer_name<T>());
    }
    json::Number number;
    if (!reader.read_number(number)) return false;
    if (!number.integer_form) {
        return reader.fail_here(fmt::format("invalid type: floating point `{}`, expected {}",
                                            json::format_double(number.value), integer_name<T>()));
    }
    // A number the reader marks as not fitting is out of range for every T, whatever its sign.
    bool in_range = number.fits;
    if (in_range) {
        // For i32 the negative limit is max + 1 = 2147483648, so -2147483648 passes and
        // -2147483649 does not; an unsigned T takes only zero.
        if (number.negative) {
            // "-0" is zero, which every integer type holds.
            in_range =
                number.magnitude == 0 ||
                (std::is_signed_v<T> &&
                 number.magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1);
        } else {
            in_range =
                number.magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
    }
    if (!in_range) {
        return reader.fail_here(fmt::format("invalid value: integer `{}`, expected {}", number.text,
                                            integer_name<T>()));
    }
    // 0 - magnitude wraps in uint64_t, so magnitude 5 gives 2^64 - 5, which converts to -5 in a
    // signed T; for -0 it gives 0.
    out = number.negative ? static_cast<T>(0 - number.magnitude) : static_cast<T>(number.magnitude);
    return true;
}

// Accepts a record as an object keyed by the table's keys or as an array with one element per
// field in table order; any other kind is a type error.
template <class R>
bool read_record(json::Reader& reader, R& out) {
    // `seen` is a 32-bit mask with one bit per field, which limits a table to 32 fields.
    static_assert(field_count<R> <= 32);
    constexpr auto& fields = fields_of<R>();
    constexpr std::size_t n = field_count<R>;
    using Indices = std::make_index_sequence<n>;

    const json::Kind kind = reader.peek();
    if (kind == json::Kind::object) {
        if (!reader.begin_object()) return false;
        std::uint32_t seen = 0;
        std::string_view key;
        while (reader.next_key(key)) {
            std::size_t index = n;
            // A fold over the table finds the index of the first field whose key equals the JSON
            // key; n is left when none matches.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (void)((key == std::get<I>(fields).key ? (index = I, true) : false) || ...);
            }
            (Indices{});
            // Unknown keys are skipped, not refused.
            if (index == n) {
                if (!reader.skip_value()) return false;
                continue;
            }
            // Refused before the value is read, so a repeated key never overwrites the first
            // value.
            if (seen & (std::uint32_t{1} << index)) {
                return reader.fail_at_key(fmt::format("duplicate field `{}`", key));
            }
            seen |= std::uint32_t{1} << index;
            bool ok = false;
            // The runtime index selects one compile-time member, since each field may have its own
            // type.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (void)((index == I
                            ? (ok = read_value(reader, out.*(std::get<I>(fields).member)), true)
                            : false) ||
                       ...);
            }
            (Indices{});
            if (!ok) return false;
        }
        // next_key returns false both at the closing brace and on failure, so a failure must be
        // caught here before missing fields are reported.
        if (reader.failed()) return false;
        // Fields not given, in declaration order: optional ones become none, the first other one
        // is the missing field.
        bool ok = true;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((((seen >> I) & 1) != 0 ? false : [&] {
        auto& member = out.*(std::get<I>(fields).member);
        if constexpr (IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
          member.reset();
          return false;
        } else {
          // The first missing required field ends the fold, so it alone is reported; optional
          // fields before it have already been reset.
          ok = reader.fail_here(fmt::format("missing field `{}`", std::get<I>(fields).key));
          return true;
        }
      }()) || ...);
        }
        (Indices{});
        return ok;
    }
    // With two fields, [1] fails with "invalid length 1, expected struct X with 2 elements", and
    // [1,2,3] fails at its third element.
    if (kind == json::Kind::array) {
        if (!reader.begin_array()) return false;
        bool ok = true;
        std::size_t count = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)(([&] {
                       // A false here means either that the array ended early or that the reader
                       // failed; only the first case gets the length message.
                       if (!reader.next_element()) {
                           if (!reader.failed()) {
                               reader.fail_here(fmt::format("invalid length {}, expected {}", count,
                                                            positional_text<R>()));
                           }
                           ok = false;
                           return true;
                       }
                       if (!read_value(reader, out.*(std::get<I>(fields).member))) {
                           ok = false;
                           return true;
                       }
                       ++count;
                       return false;
                   }()) ||
                   ...);
        }
        (Indices{});
        if (!ok) return false;
        if (reader.next_element()) return reader.fail_at_value("expected `]`");
        return !reader.failed();
    }
    // Neither object nor array: an error from peek stands, otherwise the message names the
    // expected struct.
    if (reader.failed()) return false;
    return reader.fail_invalid_type(expected_kind<R>());
}

// Branches are tried in order; bool must come before the integral test because
// std::is_integral_v<bool> is true.
template <class T>
bool read_value(json::Reader& reader, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        return reader.read_string(out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return reader.read_bool(out);
    } else if constexpr (std::is_integral_v<T>) {
        return read_integer(reader, out);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return reader.read_any(out);
    } else if constexpr (IsVector<T>::value) {
        if (reader.peek() != json::Kind::array) {
            return reader.failed() ? false : reader.fail_invalid_type("a sequence");
        }
        if (!reader.begin_array()) return false;
        // Cleared first, so after success the vector holds exactly the array's elements; after a
        // failure it keeps the elements read so far.
        out.clear();
        while (reader.next_element()) {
            out.emplace_back();
            if (!read_value(reader, out.back())) return false;
        }
        return !reader.failed();
    } else if constexpr (IsOptional<T>::value) {
        // Null makes the optional empty; any other value engages it with a default value and reads
        // into that, so a failed read leaves it engaged.
        if (reader.peek() == json::Kind::null) {
            out.reset();
            return reader.read_null();
        }
        out.emplace();
        return read_value(reader, *out);
    } else {
        static_assert(IsRecord<T>, "no reading rule for this member type");
        // A transparent record reads its one field straight from the value, with no object or
        // array around it.
        if constexpr (is_transparent<T>()) {
            return read_value(reader, out.*(std::get<0>(fields_of<T>()).member));
        } else {
            return read_record(reader, out);
        }
    }
}

// A whole text holding one value of T and nothing but whitespace around it.
template <class T>
std::expected<T, json::ReadError> read_text(std::string_view text) {
    json::Reader reader(text);
    T value{};
    // finish runs only after a successful read; either failure returns the reader's stored error
    // and drops the value.
    if (!read_value(reader, value) || !reader.finish()) return std::unexpected(reader.error());
    return value;
}

// ---------------------------------------------------------------------------------------------
// Writing

template <class T>
void write_value(json::PrettyWriter& writer, const T& value) {
    // Mirrors read_value: bool is tested before the integral branches, signed integers go to
    // integer and unsigned ones to unsigned_integer.
    if constexpr (std::is_same_v<T, std::string>) {
        writer.string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        writer.boolean(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        writer.integer(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.unsigned_integer(value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        writer.value(value);
    } else if constexpr (IsVector<T>::value) {
        writer.begin_array();
        for (const auto& element : value) write_value(writer, element);
        writer.end_array();
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            write_value(writer, *value);
        } else {
            writer.null();
        }
    } else {
        // Every field is written in table order, an empty optional as null rather than left out;
        // read_record accepts null and absence alike for those.
        static_assert(IsRecord<T>, "no writing rule for this member type");
        if constexpr (is_transparent<T>()) {
            write_value(writer, value.*(std::get<0>(fields_of<T>()).member));
        } else {
            writer.begin_object();
            std::apply(
                [&](const auto&... f) {
                    ((writer.key(f.key), write_value(writer, value.*(f.member))), ...);
                },
                fields_of<T>());
            writer.end_object();
        }
    }
}

template <class T>
std::string pretty_text(const T& value) {
    json::PrettyWriter writer;
    write_value(writer, value);
    return writer.take();
}

// ---------------------------------------------------------------------------------------------
// Debug text

template <class T>
void append_debug(std::string& out, std::size_t indent, const T& value) {
    // Indents nested values by four spaces for each level; `indent` is where the current value's
    // closing bracket goes.
    if constexpr (std::is_same_v<T, std::string>) {
        text::append_debug_quoted(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        // Widening to 64 bits makes a u8 print as a number rather than as a character.
        if constexpr (std::is_signed_v<T>) {
            fmt::format_to(std::back_inserter(out), "{}", static_cast<std::int64_t>(value));
        } else {
            fmt::format_to(std::back_inserter(out), "{}", static_cast<std::uint64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        json::append_compact(out, value);
    } else if constexpr (IsVector<T>::value) {
        // A non-empty list puts each element on its own line, each followed by a comma including
        // the last: {1, 2} at indent 0 gives "[\n    1,\n    2,\n]".
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (const auto& element : value) {
            out.append(indent + 4, ' ');
            append_debug(out, indent + 4, element);
            out += ",\n";
        }
        out.append(indent, ' ');
        out += ']';
    } else if constexpr (IsOptional<T>::value) {
        // A present value 5 at indent 0 gives "Some(\n    5,\n)".
        if (!value) {
            out += "None";
            return;
        }
        out += "Some(\n";
        out.append(indent + 4, ' ');
        append_debug(out, indent + 4, *value);
        out += ",\n";
        out.append(indent, ' ');
        out += ')';
    } else {
        static_assert(IsRecord<T>, "no debug rule for this member type");
        // Shows the in-memory name of each field, not its JSON key; a transparent record is shown
        // with its type name and field like any other.
        out += Record<T>::type_name;
        out += " {\n";
        std::apply(
            [&](const auto&... f) {
                ((out.append(indent + 4, ' '), out += f.name, out += ": ",
                  append_debug(out, indent + 4, value.*(f.member)), out += ",\n"),
                 ...);
            },
            fields_of<T>());
        out.append(indent, ' ');
        out += '}';
    }
}

template <class T>
std::string debug_string(const T& value) {
    std::string out;
    append_debug(out, 0, value);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Hash feed

// Field by field in table order, each through hash::feed (a list gives its length, then its
// elements); for a record's `hash_feed` member.
template <class R>
void hash_fields(hash::Hasher& hasher, const R& value) {
    // The comma fold runs strictly left to right, so values are fed in table order and reordering
    // a table changes every hash.
    std::apply([&](const auto&... f) { (hash::feed(hasher, value.*(f.member)), ...); },
               fields_of<R>());
}

}  // namespace tvk310_exporter::record
