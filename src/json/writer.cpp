/*
 * Builds JSON text in two styles. PrettyWriter is driven by begin/end, key and scalar calls in
 * document order; it appends to one string and keeps a stack of open containers to choose
 * separators and indent. append_compact and compact_text render a whole nlohmann tree with no
 * blanks. Each begin must be paired with its end, and one value must follow each key, but the
 * writer checks neither. For example begin_object, key("a"), integer(1), end_object gives "{\n
 * \"a\": 1\n}".
 */
#include "json/writer.hpp"

#include <fmt/format.h>

#include "json/escape.hpp"
#include "json/number_format.hpp"

namespace tvk310_exporter::json {

// Writes what comes before any value or key. Right after a key it writes nothing, so the value
// stays on the key's line. At top level it also writes nothing. Inside a container it writes a
// line break, preceded by a comma from the second entry on, then two blanks per open level. In a
// one-level array the first element gets "\n  " and the second gets ",\n  ".
void PrettyWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    auto& level = levels_.back();
    out_ += level.empty ? "\n" : ",\n";
    level.empty = false;
    out_.append(2 * levels_.size(), ' ');
}

void PrettyWriter::begin_object() {
    before_value();
    out_ += '{';
    // The new level starts empty, so its first entry gets no comma and close can tell whether
    // anything was written.
    levels_.push_back({true, true});
}

void PrettyWriter::begin_array() {
    before_value();
    out_ += '[';
    levels_.push_back({false, true});
}

// An empty container closes on its own line as "{}" or "[]". Otherwise the bracket goes on a new
// line indented to the parent's depth. That is why the level is popped before the indent is
// counted.
void PrettyWriter::close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) {
        out_ += '\n';
        out_.append(2 * levels_.size(), ' ');
    }
    out_ += bracket;
}

void PrettyWriter::end_object() { close('}'); }
void PrettyWriter::end_array() { close(']'); }

void PrettyWriter::key(std::string_view name) {
    before_value();
    append_quoted(out_, name);
    out_ += ": ";
    // Makes the next before_value write nothing, so the value follows ": " directly instead of
    // starting a new line.
    after_key_ = true;
}

void PrettyWriter::string(std::string_view text) {
    before_value();
    append_quoted(out_, text);
}

void PrettyWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void PrettyWriter::null() {
    before_value();
    out_ += "null";
}

void PrettyWriter::integer(std::int64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void PrettyWriter::unsigned_integer(std::uint64_t value) {
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void PrettyWriter::number(double value) {
    before_value();
    append_double(out_, value);
}

// Replays the tree through the same calls, so nested separators and indent follow the rules above.
// Discarded values are written as null.
void PrettyWriter::value(const nlohmann::json& tree) {
    using T = nlohmann::json::value_t;
    switch (tree.type()) {
        case T::null:
        case T::discarded:
            null();
            break;
        case T::boolean:
            boolean(tree.get<bool>());
            break;
        case T::number_integer:
            integer(tree.get<std::int64_t>());
            break;
        case T::number_unsigned:
            unsigned_integer(tree.get<std::uint64_t>());
            break;
        case T::number_float:
            number(tree.get<double>());
            break;
        case T::string:
            string(tree.get_ref<const std::string&>());
            break;
        case T::binary:
            null();
            break;  // never produced by our reader
        case T::array:
            begin_array();
            for (const auto& element : tree) value(element);
            end_array();
            break;
        case T::object:
            begin_object();
            for (const auto& [name, member] : tree.items()) {
                key(name);
                value(member);
            }
            end_object();
            break;
    }
}

// Recurses per container and puts a comma before every entry but the first. Discarded and binary
// values become null.
void append_compact(std::string& out, const nlohmann::json& tree) {
    using T = nlohmann::json::value_t;
    switch (tree.type()) {
        case T::null:
        case T::discarded:
        case T::binary:
            out += "null";
            break;
        case T::boolean:
            out += tree.get<bool>() ? "true" : "false";
            break;
        case T::number_integer:
            fmt::format_to(std::back_inserter(out), "{}", tree.get<std::int64_t>());
            break;
        case T::number_unsigned:
            fmt::format_to(std::back_inserter(out), "{}", tree.get<std::uint64_t>());
            break;
        case T::number_float:
            append_double(out, tree.get<double>());
            break;
        case T::string:
            append_quoted(out, tree.get_ref<const std::string&>());
            break;
        case T::array: {
            out += '[';
            bool first = true;
            for (const auto& element : tree) {
                if (!first) out += ',';
                first = false;
                append_compact(out, element);
            }
            out += ']';
            break;
        }
        case T::object: {
            // The default object type is a std::map, already in byte order of the names.
            out += '{';
            bool first = true;
            for (const auto& [name, member] : tree.items()) {
                if (!first) out += ',';
                first = false;
                append_quoted(out, name);
                out += ':';
                append_compact(out, member);
            }
            out += '}';
            break;
        }
    }
}

std::string compact_text(const nlohmann::json& tree) {
    std::string out;
    append_compact(out, tree);
    return out;
}

}  // namespace tvk310_exporter::json
