/*
 * Maps translation keys to display text and provides the helpers and built-in table parsers around
 * that lookup. One process-wide map behind a mutex holds the current language's texts. It is
 * filled with English on the first lookup or set_language call, and set_language replaces it
 * whole. tr_impl normalizes the key (quotes out, upper case), checks the map, then follows the
 * alias table, and decodes HTML character references in the result. lookup_undecoded serves
 * tr_or_original and try_tr the same way without that decoding. The language value has its own
 * mutex; set_language takes the map lock first.
 */
#include "lang/database.hpp"

#include "json/escape.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "lang/entities.hpp"
#include "lang/parser.hpp"
#include "lang/tables.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::lang {

namespace {

constexpr std::string_view LOG_TARGET = "tvk310_exporter::lang::database";

struct TranslationState {
    std::mutex mutex;
    TranslationMap map;
};

TranslationState& translation_state() {
    static TranslationState state;
    return state;
}

std::once_flag& translations_loaded() {
    static std::once_flag flag;
    return flag;
}

// A failed load is logged and leaves the caller with what it had.
std::optional<TranslationMap> load_logged(Language language) {
    auto loaded = load_translations(language);
    if (!loaded) {
        log::get(LOG_TARGET)->error("{}", loaded.error());
        return std::nullopt;
    }
    return std::move(*loaded);
}

// TRANSLATIONS: the English map is loaded by whoever comes first; the others wait for it.
TranslationState& TRANSLATIONS() {
    auto& state = translation_state();
    // call_once runs the English load at most once, even when it fails. A failed load leaves the
    // map empty, so lookups then fall back to aliases or to the key itself.
    std::call_once(translations_loaded(), [&state] {
        if (auto map = load_logged(Language::ENG)) state.map = std::move(*map);
    });
    return state;
}

const std::unordered_map<std::string, std::string>& DEVICE_KEY_MAP() {
    static const auto map = parse_internal_mapping();
    return map;
}

struct CurrentLanguage {
    std::mutex mutex;
    Language value = Language::ENG;
};

CurrentLanguage& CURRENT_LANGUAGE() {
    static CurrentLanguage current;
    return current;
}

// The keys whose aliases the lookup in progress has already followed.
struct AliasChain {
    const AliasChain* previous;
    std::string_view key;

    // Walks the stack-allocated links back to the outermost lookup. Example: aliases A to B and B
    // to A, with neither key in the map. tr("A") follows to B with chain {A}; B follows back to A
    // with chain {B, A}. There alias_of finds A in the chain and returns nullptr, so the result is
    // the key "A".
    static bool contains(const AliasChain* chain, std::string_view key) {
        for (; chain != nullptr; chain = chain->previous)
            if (chain->key == key) return true;
        return false;
    }
};

// The alias of `key`, unless following it would come back to a key already followed.
const std::string* alias_of(const std::string& key, const AliasChain* chain) {
    const auto& aliases = DEVICE_KEY_MAP();
    auto it = aliases.find(key);
    if (it == aliases.end() || AliasChain::contains(chain, key)) return nullptr;
    return &it->second;
}

std::string strip_quotes(std::string_view text) {
    // Removes every double quote, not only those at the ends, so the text A"B also becomes AB.
    if (text.find('"') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '"') out.push_back(c);
    return out;
}

bool is_markup(std::string_view text) {
    return text.starts_with("<span") || text.find("<small>") != std::string_view::npos;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void repair_quot(std::string& text) {
    // An unknown key is returned as its upper-cased self, which turns "&quot;" into "&QUOT;". This
    // puts the lower-case spelling back. The ampersand test skips the scan for most texts.
    if (text.find('&') != std::string::npos) replace_all(text, "&QUOT;", "&quot;");
}

std::string decoded_or_kept(std::string&& text) {
    // Falls back to the undecoded text whenever any ampersand is not a well-formed reference, so a
    // stray "&" keeps the whole text.
    if (text.find('&') == std::string::npos) return std::move(text);
    if (auto decoded = decode_character_references(text)) return std::move(*decoded);
    return std::move(text);
}

// The lookup key in place: quotes removed, then upper-cased.
void make_key(std::string& text) {
    // ORs all bytes together, so one pass both upper-cases ASCII and detects any byte of 0x80 or
    // above. Only then does the ICU conversion run: "ß" goes to it and becomes "SS", while "abc"
    // stays on the fast path.
    unsigned char high = 0;
    for (char& c : text) {
        high |= static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Outside ASCII the full mapping applies; ASCII letters were already done and map the same.
    if (high & 0x80) text = to_upper_unicode(text);
}

std::string tr_impl(std::string_view text, const AliasChain* chain) {
    std::string key = strip_quotes(text);
    // The markup test uses the quote-stripped text before upper-casing, so markup keeps its own
    // case.
    if (is_markup(key)) return key;
    make_key(key);

    auto& state = TRANSLATIONS();
    std::unique_lock lock(state.mutex);
    std::string found;
    // A direct hit wins over an alias; with neither, the upper-cased key itself is the result.
    if (auto it = state.map.find(key); it != state.map.end()) {
        found = it->second;
    } else if (const std::string* alias = alias_of(key, chain)) {
        // The nested lookup takes the same lock, which is not re-entrant.
        lock.unlock();
        const AliasChain link{chain, key};
        found = tr_impl(*alias, &link);
    } else {
        found = key;
    }
    // The test uses the normalized key, so "application_title" in any case or quoting also gets
    // the version suffix. Its text is only quote-repaired, never decoded: a stored "X" gives "X -
    // 1.0.6".
    if (key == "APPLICATION_TITLE") {
        repair_quot(found);
        return found + " - " + std::string(APP_VERSION);
    }
    if (found.find('&') == std::string::npos) return found;
    repair_quot(found);
    return decoded_or_kept(std::move(found));
}

// The common part of tr_or_original and try_tr: the stored text undecoded, or the alias' tr.
std::optional<std::string> lookup_undecoded(const std::string& key) {
    // An alias result has already gone through tr_impl and is decoded there; only a direct hit
    // stays undecoded. The chain starts with this key, so a cycle ends back here.
    auto& state = TRANSLATIONS();
    std::unique_lock lock(state.mutex);
    if (auto it = state.map.find(key); it != state.map.end()) {
        std::string found = it->second;
        repair_quot(found);
        return found;
    }
    if (const std::string* alias = alias_of(key, nullptr)) {
        lock.unlock();
        const AliasChain link{nullptr, key};
        std::string found = tr_impl(*alias, &link);
        repair_quot(found);
        return found;
    }
    return std::nullopt;
}

// Returns -1 for anything that is not a digit of `base`. Only bases 10 and 16 are handled, and
// letters count only in base 16.
int digit_value(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A binary search, so NAMED_REFERENCES has to be sorted by name in byte order. The name passed
// includes its trailing semicolon, as in "amp;".
const char* named_reference(std::string_view name_with_semicolon) {
    const NamedReference* begin = NAMED_REFERENCES;
    const NamedReference* end = NAMED_REFERENCES + NAMED_REFERENCE_COUNT;
    const auto* it = std::lower_bound(begin, end, name_with_semicolon,
                                      [](const NamedReference& r, std::string_view n) {
                                          return std::string_view(r.name) < n;
                                      });
    if (it == end || std::string_view(it->name) != name_with_semicolon) return nullptr;
    return it->value;
}

// Splits on LF and drops one CR before it, so CRLF tables read the same. A final line break adds
// no empty line, but empty lines inside are kept; the parsers then log them as unreadable.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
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
    // "5;KEY;extra" gives ("5", "KEY"), and "5;" gives ("5", "").
    return {line.substr(0, semicolon), rest.substr(0, rest.find(';'))};
}

void log_unreadable_line(std::size_t number, std::string_view line) {
    log::get(LOG_TARGET)->error("Failed to parse mapping line {}: {}", number, line);
}

}  // namespace

std::expected<Language, std::string> Language::from_code(std::string_view code) {
    for (Language language : {Language::ENG, Language::GER, Language::ITA, Language::CZE})
        if (language.code() == code) return language;
    return std::unexpected(fmt::format("not implemented: Unknown language {}", code));
}

std::string tr(std::string_view text) { return tr_impl(text, nullptr); }

std::string tr_or_original(std::string_view text) {
    std::string stripped = strip_quotes(text);
    // The lookup uses the upper-cased copy. An unknown text comes from `stripped` instead, so an
    // unknown Volt stays Volt rather than VOLT.
    std::string key = stripped;
    make_key(key);
    if (auto found = lookup_undecoded(key)) return std::move(*found);
    repair_quot(stripped);
    return stripped;
}

std::optional<std::string> try_tr(std::string_view text) {
    std::string key = strip_quotes(text);
    make_key(key);
    return lookup_undecoded(key);
}

void set_language(Language language) {
    // The new map is loaded before any lock is taken. TRANSLATIONS() then forces the lazy English
    // load, so it cannot later overwrite the new map. A failed load keeps the old texts, yet the
    // language value still changes.
    auto loaded = load_logged(language);
    auto& state = TRANSLATIONS();
    TranslationMap previous;
    {
        std::lock_guard lock(state.mutex);
        if (loaded) previous = std::exchange(state.map, std::move(*loaded));
        std::lock_guard language_lock(CURRENT_LANGUAGE().mutex);
        CURRENT_LANGUAGE().value = language;
    }
    // `previous` is freed here, outside the lock.
}

Language current_language() {
    auto& current = CURRENT_LANGUAGE();
    std::lock_guard lock(current.mutex);
    return current.value;
}

void set_translations_for_testing(std::unordered_map<std::string, std::string> translations) {
    auto& state = translation_state();
    // The empty call_once marks the English load as done, so a later first lookup keeps these test
    // texts. If the load had already run, this only replaces the map.
    std::call_once(translations_loaded(), [] {});
    std::lock_guard lock(state.mutex);
    state.map = std::move(translations);
}

std::string escape_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&#x27;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Escaping happens first, so the inserted tags are the only markup. A trailing separator yields
// empty small print: "A\/" gives "A<small></small>".
std::string db_text_to_markup(std::string_view text) {
    const std::string escaped = escape_markup(text);
    constexpr std::string_view separator = "\\/";
    std::string out;
    out.reserve(escaped.size());
    std::string_view rest = escaped;
    bool small = false;
    for (;;) {
        auto at = rest.find(separator);
        auto piece = rest.substr(0, at);
        if (small) {
            out += "<small>";
            out += piece;
            out += "</small>";
        } else {
            out += piece;
        }
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + separator.size());
        small = !small;
    }
    return out;
}

// Copies the text between ampersands and replaces each reference; a single malformed reference
// fails the whole text. "&#x41;&amp;" gives "A&", but "&#X41;" fails because only a lower-case x
// starts the hex form.
std::optional<std::string> decode_character_references(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        std::size_t j = amp + 1;
        if (j < n && text[j] == '#') {
            ++j;
            int base = 10;
            if (j < n && text[j] == 'x') {
                base = 16;
                ++j;
            }
            const std::size_t first_digit = j;
            char32_t cp = 0;
            for (int d; j < n && (d = digit_value(text[j], base)) >= 0; ++j) {
                cp = cp * base + static_cast<char32_t>(d);
                // Checked after each digit, so long digit runs cannot overflow char32_t.
                if (cp > 0x10FFFF) return std::nullopt;
            }
            if (j == first_digit || j >= n || text[j] != ';') return std::nullopt;
            // NUL and the UTF-16 surrogate range are refused, whatever the digits were.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
            json::append_utf8(out, static_cast<std::uint32_t>(cp));
        } else {
            // The longest HTML5 name has 32 characters before its semicolon.
            const std::size_t first = j;
            while (j < n && j - first <= 32 && is_ascii_alnum(text[j])) ++j;
            if (j == first || j >= n || text[j] != ';') return std::nullopt;
            const char* value = named_reference(text.substr(first, j - first + 1));
            if (value == nullptr) return std::nullopt;
            out += value;
        }
        i = j + 1;
    }
    return out;
}

std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string to_upper_unicode(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return to_upper_ascii(text);
    // Strict conversion: bytes that are no UTF-8 keep their ASCII-only upper-casing instead of
    // turning into replacement characters.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // This preflight has no destination and only validates the input. Valid non-empty UTF-8
    // reports U_BUFFER_OVERFLOW_ERROR; invalid input reports another failure and drops to ASCII
    // upper-casing.
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return to_upper_ascii(text);
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    wide.toUpper(icu::Locale::getRoot());
    std::string out;
    wide.toUTF8String(out);
    return out;
}

std::string_view system_key_list() { return embedded::SYSTEM_KEY_LIST; }
std::string_view alias_table() { return embedded::ALIAS_TABLE; }

std::map<std::int32_t, std::string> parse_id_mapping() { return parse_id_mapping(system_key_list()); }

std::map<std::int32_t, std::string> parse_id_mapping(std::string_view list) {
    std::map<std::int32_t, std::string> ids;
    const auto lines = split_lines(list);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto line = lines[index];
        const auto [number_text, key] = two_fields(line);
        const auto number = parse_decimal_i32(number_text);
        // Each "n;KEY" line becomes id n + 900000, so "1;KEY" gives 900001. The bound keeps that
        // addition within int32. A later duplicate number overwrites the earlier key, and bad
        // lines are logged and skipped.
        if (!key || !number || *number > INT32_MAX - 900000) {
            log_unreadable_line(index + 1, line);
            continue;
        }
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
        // The direction is reversed from the line: "KEY;name" stores NAME to KEY, both ASCII
        // upper-cased. A later line for the same name wins.
        aliases[to_upper_ascii(*name)] = to_upper_ascii(key);
    }
    return aliases;
}

}  // namespace tvk310_exporter::lang
