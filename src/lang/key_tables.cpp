/*
 * Parses the text tables built into the program into id maps. parse_lang_header walks an
 * enumeration header and picks member lines by their indentation. A member either takes a number,
 * takes an earlier member's id plus an offset, or takes the previous id plus one. Names starting
 * with END_ are dropped and trailing "//" comments are cut. parse_id_mapping reads "n;KEY" lines
 * shifted by 900000, and build_id_map lays them over the header's ids. parse_internal_mapping
 * reads "KEY;name" lines into upper-cased name-to-key pairs. A bad line in either list is logged
 * by its number and skipped, while the header parser stops at its first error.
 */
#include "lang/key_tables.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "lang/tables.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::lang {

namespace {

constexpr auto& logger = log::of<log::target::LANG_DATABASE>;

// Also counts form feed and vertical tab as white space.
constexpr std::string_view WHITE_SPACE = " \t\r\n\f\v";

std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// The member lines of the header, trimmed, comments and blanks dropped, commas removed.
std::vector<std::string> member_lines(std::string_view header) {
    // Two tabs, or eight white-space characters.
    const auto member_indent = [](std::string_view line) {
        // The enumeration's own line and its braces have less indentation, so they are skipped. A
        // tab followed by seven spaces passes the eight-character test.
        return line.starts_with("\t\t") ||
               (line.size() >= 8 &&
                line.substr(0, 8).find_first_not_of(WHITE_SPACE) == std::string_view::npos);
    };
    std::vector<std::string> members;
    std::size_t start = 0;
    // Uses <= so that a last line without '\n' is still visited. After that line, start moves past
    // the end.
    while (start <= header.size()) {
        auto end = header.find('\n', start);
        auto piece = header.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? header.size() + 1 : end + 1;
        if (!member_indent(piece)) continue;
        piece = trim(piece);
        // Only lines that begin with "//" are dropped here. A trailing comment stays and is cut in
        // parse_lang_header.
        if (piece.empty() || piece.starts_with("//")) continue;
        std::string member;
        for (char c : piece)
            if (c != ',') member.push_back(c);
        members.emplace_back(trim(member));
    }
    return members;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Uses < so a trailing newline adds no empty last line. Empty lines in the middle are kept,
    // and a final line without '\n' keeps any '\r'.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The first two ';'-separated fields; the second is absent when there is no ';'.
std::pair<std::string_view, std::optional<std::string_view>> two_fields(std::string_view line) {
    auto semicolon = line.find(';');
    if (semicolon == std::string_view::npos) return {line, std::nullopt};
    auto rest = line.substr(semicolon + 1);
    // "5;KEY;x" gives "5" and "KEY", since any further field is ignored. "5;" gives an empty
    // second field.
    return {line.substr(0, semicolon), rest.substr(0, rest.find(';'))};
}

void log_unreadable_line(std::size_t number, std::string_view line) {
    logger()->error("Failed to parse mapping line {}: {}", number, line);
}

}  // namespace

std::optional<std::int32_t> parse_decimal_i32(std::string_view text) {
    std::string_view digits = text;
    const bool plus = digits.starts_with('+');
    if (plus) digits.remove_prefix(1);
    // One sign at most: from_chars would take the '-' of "+-5".
    if (digits.empty() || digits.starts_with('+') || (plus && digits.starts_with('-')))
        return std::nullopt;
    std::int32_t value = 0;
    // from_chars rejects leading white space and values out of range, such as "2147483648".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters fail the whole text, as in "12 " or "12abc".
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string_view firmware_text_ids() { return embedded::FIRMWARE_TEXT_IDS; }

std::expected<IdMap, std::string> parse_lang_header() {
    return parse_lang_header(firmware_text_ids());
}

std::expected<IdMap, std::string> parse_lang_header(std::string_view header) {
    IdMap ids;
    // Kept in 64 bits so that INT32_MAX + 1, or a large base plus offset, is caught below instead
    // of overflowing. Starting at 0, a first member without a value gets id 1.
    std::int64_t counter = 0;
    for (const std::string& member : member_lines(header)) {
        std::string name;
        // Only " = " with spaces counts as an assignment. "A=5" is taken whole as a name and
        // numbered by counting.
        const auto assign = member.find(" = ");
        if (assign != std::string::npos) {
            name = member.substr(0, assign);
            const std::string_view value = std::string_view(member).substr(assign + 3);
            // With A at 10, "B = A +3" gives 13. The offset is parsed from just after the '+', so
            // it must follow it without white space.
            const auto plus = value.find(" +");
            if (plus != std::string_view::npos) {
                const std::string_view base = value.substr(0, plus);
                // Looks through the members stored so far. The base must match a whole name, and
                // the lowest id with that name is used.
                const auto entry = std::find_if(ids.begin(), ids.end(),
                                                [&](const auto& e) { return e.second == base; });
                if (entry == ids.end()) return std::unexpected(std::string("Wut 0_o"));
                const auto offset = parse_decimal_i32(value.substr(plus + 2));
                if (!offset)
                    return std::unexpected(fmt::format("Invalid text id offset in \"{}\"", member));
                counter = std::int64_t{entry->first} + *offset;
            } else {
                const auto number = parse_decimal_i32(trim(value));
                if (!number)
                    return std::unexpected(fmt::format("Invalid text id in \"{}\"", member));
                counter = *number;
            }
        } else {
            name = member;
            // After "A = 10", a bare "B" gets 11.
            counter += 1;
        }
        if (!std::in_range<std::int32_t>(counter))
            return std::unexpected(fmt::format("Text id out of range at \"{}\"", member));
        // A later member with the same id replaces the earlier name.
        ids[static_cast<std::int32_t>(counter)] = std::move(name);
    }

    IdMap names;
    for (auto& [id, name] : ids) {
        if (name.starts_with("END_")) continue;
        // Only members without " = " can still hold a comment here, because an assignment's name
        // ends before " = ".
        if (auto comment = name.find("//"); comment != std::string::npos)
            name = std::string(trim(std::string_view(name).substr(0, comment)));
        names.emplace(id, std::move(name));
    }
    return names;
}

std::expected<IdMap, std::string> build_id_map() {
    auto ids = parse_lang_header();
    if (!ids) return ids;
    // A system key replaces the header's name at the same id.
    for (auto& [id, key] : parse_id_mapping()) (*ids)[id] = std::move(key);
    return ids;
}

std::string_view system_key_list() { return embedded::SYSTEM_KEY_LIST; }
std::string_view alias_table() { return embedded::ALIAS_TABLE; }

IdMap parse_id_mapping() { return parse_id_mapping(system_key_list()); }

IdMap parse_id_mapping(std::string_view list) {
    IdMap ids;
    const auto lines = split_lines(list);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto line = lines[index];
        const auto [number_text, key] = two_fields(line);
        const auto number = parse_decimal_i32(number_text);
        // Numbers above INT32_MAX - 900000 are refused so that adding 900000 cannot overflow.
        if (!key || !number || *number > INT32_MAX - 900000) {
            log_unreadable_line(index + 1, line);
            continue;
        }
        // When a number repeats, the later line wins.
        ids[*number + 900000] = std::string(*key);
    }
    return ids;
}

std::unordered_map<std::string, std::string> parse_internal_mapping() {
    return parse_internal_mapping(alias_table());
}

std::unordered_map<std::string, std::string> parse_internal_mapping(std::string_view table) {
    std::unordered_map<std::string, std::string> aliases;
    const auto lines = split_lines(table);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto [key, name] = two_fields(lines[index]);
        if (!name) {
            log_unreadable_line(index + 1, lines[index]);
            continue;
        }
        // A later line whose name upper-cases the same replaces the earlier key.
        aliases[to_upper_ascii(*name)] = to_upper_ascii(key);
    }
    return aliases;
}

}  // namespace tvk310_exporter::lang
