#include "lang/lookup.hpp"
#include "lang/filled.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lang/databases.hpp"
#include "lang/key_tables.hpp"
#include "lang/text.hpp"
#include "lang/unicode.hpp"
#include "log/log.hpp"
#include "text/replace.hpp"
#include "text/shown_name.hpp"

namespace tvk310_exporter::lang {

using text::replace_all;

namespace {

constexpr auto& logger = log::of<log::target::LANG_DATABASE>;
constexpr std::string_view TITLE_KEY = "APPLICATION_TITLE";

using AliasMap = std::unordered_map<std::string, std::string>;

const AliasMap& DEVICE_KEY_MAP() {
    static const auto map = parse_internal_mapping();
    return map;
}

// The keys whose aliases the lookup in progress has already followed.
struct AliasChain {
    const AliasChain* previous;
    std::string_view key;

    static bool contains(const AliasChain* chain, std::string_view key) {
        for (; chain != nullptr; chain = chain->previous)
            if (chain->key == key) return true;
        return false;
    }
};

// The alias of `key`, unless following it would come back to a key already followed.
const std::string* alias_of(const AliasMap& aliases, const std::string& key,
                            const AliasChain* chain) {
    auto it = aliases.find(key);
    if (it == aliases.end() || AliasChain::contains(chain, key)) return nullptr;
    return &it->second;
}

std::string strip_quotes(std::string_view text) {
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

void repair_quot(std::string& text) {
    if (text.find('&') != std::string::npos) replace_all(text, "&QUOT;", "&quot;");
}

std::string decoded_or_kept(std::string&& text) {
    if (text.find('&') == std::string::npos) return std::move(text);
    if (auto decoded = decode_character_references(text)) return std::move(*decoded);
    return std::move(text);
}

// The lookup key in place: quotes removed, then upper-cased.
void make_key(std::string& text) {
    unsigned char high = 0;
    for (char& c : text) {
        high |= static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // Outside ASCII the full mapping applies; ASCII letters were already done and map the same.
    if (high & 0x80) text = to_upper(text);
}

// What `tr` makes of the text T found for key K: "&QUOT;" repaired, then the title suffix or
// the decoding.
std::string finish_tr(std::string_view key, std::string found) {
    if (key == TITLE_KEY) {
        repair_quot(found);
        return found + " - " + std::string(APP_VERSION);
    }
    if (found.find('&') == std::string::npos) return found;
    repair_quot(found);
    return decoded_or_kept(std::move(found));
}

// The lookup step by step against a plain translation map. Only used while preparing the
// results below, so it takes no lock.
std::string tr_in(const TranslationMap& map, const AliasMap& aliases, std::string_view text,
                  const AliasChain* chain) {
    std::string key = strip_quotes(text);
    if (is_markup(key)) return key;
    make_key(key);
    std::string found;
    if (auto it = map.find(key); it != map.end()) {
        found = it->second;
    } else if (const std::string* alias = alias_of(aliases, key, chain)) {
        const AliasChain link{chain, key};
        found = tr_in(map, aliases, *alias, &link);
    } else {
        found = key;
    }
    return finish_tr(key, std::move(found));
}

// The results of the three lookups for one key, which depend on nothing but the key and the
// translation map, so they are worked out once when a map is installed.
struct Prepared {
    std::string translated;  // what `tr` returns
    std::string stored;      // what `try_tr` and `tr_or_original` return
};

// Every key of the translation map, and every alias that the map lacks, with their prepared
// results. Immutable once built: open addressing with linear probing, at most half full, and
// the hash kept beside each key so that a probe rarely compares texts.
class Lookups {
  public:
    explicit Lookups(std::vector<std::pair<std::string, Prepared>> entries)
        : entries_(std::move(entries)) {
        std::size_t size = 16;
        while (size < 2 * entries_.size()) size *= 2;
        slots_.resize(size);
        mask_ = size - 1;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            const std::size_t hash = hash_of(entries_[index].first);
            std::size_t at = hash & mask_;
            while (slots_[at].entry != 0) at = (at + 1) & mask_;
            slots_[at] = {hash, index + 1};
        }
    }

    const Prepared* find(std::string_view key) const {
        const std::size_t hash = hash_of(key);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.entry == 0) return nullptr;
            const auto& [stored_key, prepared] = entries_[slot.entry - 1];
            if (slot.hash == hash && stored_key == key) return &prepared;
        }
    }

  private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t entry = 0;  // index + 1 into entries_; 0: empty
    };

    static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::vector<std::pair<std::string, Prepared>> entries_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

std::shared_ptr<const Lookups> prepare(const TranslationMap& map,
                                       const AliasMap& aliases = DEVICE_KEY_MAP()) {
    std::vector<std::pair<std::string, Prepared>> entries;
    entries.reserve(map.size() + aliases.size());
    const auto add = [&entries](const std::string& key, std::string found) {
        std::string stored = found;
        repair_quot(stored);
        entries.emplace_back(key, Prepared{finish_tr(key, std::move(found)), std::move(stored)});
    };
    for (const auto& [key, value] : map) add(key, value);
    for (const auto& [key, alias] : aliases) {
        if (map.contains(key)) continue;
        const AliasChain link{nullptr, key};
        add(key, tr_in(map, aliases, alias, &link));
    }
    return std::make_shared<const Lookups>(std::move(entries));
}

// TRANSLATIONS: the prepared lookups of the current map. `current` changes only under `mutex`,
// and `generation` counts the changes (0: nothing installed yet), so that a thread can keep
// using the set it took last until another is installed.
struct TranslationState {
    std::mutex mutex;
    std::shared_ptr<const Lookups> current;
    std::atomic<std::uint64_t> generation{0};
};

TranslationState& translation_state() {
    static TranslationState state;
    return state;
}

std::once_flag& translations_loaded() {
    static std::once_flag flag;
    return flag;
}

// With the lock held; gives back the set it replaced, to be freed after the lock.
std::shared_ptr<const Lookups> install(TranslationState& state,
                                       std::shared_ptr<const Lookups> lookups) {
    auto previous = std::exchange(state.current, std::move(lookups));
    state.generation.fetch_add(1, std::memory_order_release);
    return previous;
}

// A failed load is logged and leaves the caller with what it had.
std::optional<TranslationMap> load_logged(Language language) {
    auto loaded = load_translations(language);
    if (!loaded) {
        logger()->error("{}", loaded.error());
        return std::nullopt;
    }
    return std::move(*loaded);
}

// The English map is loaded by whoever comes first; the others wait for it.
TranslationState& TRANSLATIONS() {
    auto& state = translation_state();
    std::call_once(translations_loaded(), [&state] {
        auto map = load_logged(Language::ENG);
        auto lookups = prepare(map ? *map : TranslationMap{});
        std::lock_guard lock(state.mutex);
        install(state, std::move(lookups));
    });
    return state;
}

// The current lookups. Each thread keeps the set it took last and takes the current one afresh,
// under the lock, once another has been installed; a lookup therefore reads one whole set, never
// a mixture. The set stays valid until this thread's next call; `keep` holds it for a lookup
// from a destructor that runs after the thread's own copy is gone.
const Lookups& current_lookups(std::shared_ptr<const Lookups>& keep) {
    thread_local bool thread_ending = false;
    struct Taken {
        std::uint64_t generation = 0;
        std::shared_ptr<const Lookups> lookups;
        ~Taken() { thread_ending = true; }
    };
    thread_local Taken taken;
    auto& state = translation_state();
    const auto generation = state.generation.load(std::memory_order_acquire);
    if (!thread_ending && generation != 0 && generation == taken.generation) return *taken.lookups;

    auto& loaded = TRANSLATIONS();
    std::shared_ptr<const Lookups> lookups;
    std::uint64_t taken_generation = 0;
    {
        std::lock_guard lock(loaded.mutex);
        lookups = loaded.current;
        taken_generation = loaded.generation.load(std::memory_order_relaxed);
    }
    if (thread_ending) {
        keep = std::move(lookups);
        return *keep;
    }
    taken.generation = taken_generation;
    // The set replaced here may hold the last reference to it: freed outside the lock.
    std::swap(taken.lookups, lookups);
    return *taken.lookups;
}

struct CurrentLanguage {
    std::mutex mutex;
    Language value = Language::ENG;
};

CurrentLanguage& CURRENT_LANGUAGE() {
    static CurrentLanguage current;
    return current;
}

// The usual key, short ASCII without markup, is formed on the stack, eight bytes at a time;
// anything else takes the general way (`strip_quotes`, `is_markup`, `make_key`).
class StackKey {
  public:
    explicit StackKey(std::string_view text) {
        if (text.size() > CAPACITY) return;
        std::uint64_t high = 0;
        bool quote = false;
        bool angle = false;
        for (std::size_t at = 0; at < text.size(); at += WORD) {
            // Read straight from the text: a word read back from bytes just copied would wait
            // for those stores.
            const std::uint64_t word = load_word(text.substr(at));
            high |= word & HIGH_BITS;
            quote |= has_byte(word, '"');
            angle |= has_byte(word, '<');
            // Without carries between bytes as long as every byte is ASCII (else the key is
            // dropped below): the high bit of each byte from 'a' to 'z' moves down to 0x20.
            const std::uint64_t from_a = word + ONES * (0x80 - 'a');
            const std::uint64_t past_z = word + ONES * (0x80 - 'z' - 1);
            const std::uint64_t upper = word ^ (((from_a ^ past_z) & HIGH_BITS) >> 2);
            std::memcpy(buffer_ + at, &upper, WORD);
        }
        if (high != 0 || angle) return;
        length_ = text.size();
        if (quote)
            length_ =
                static_cast<std::size_t>(std::remove(buffer_, buffer_ + length_, '"') - buffer_);
        formed_ = true;
    }
    StackKey(const StackKey&) = delete;
    StackKey& operator=(const StackKey&) = delete;

    bool formed() const { return formed_; }
    std::string_view key() const { return {buffer_, length_}; }

  private:
    static constexpr std::size_t CAPACITY = 128;
    static constexpr std::size_t WORD = sizeof(std::uint64_t);
    static constexpr std::uint64_t ONES = 0x0101010101010101;
    static constexpr std::uint64_t HIGH_BITS = ONES * 0x80;

    // Eight bytes of `text` in memory order, zero bytes after its end; a zero byte is none of
    // the bytes sought.
    static std::uint64_t load_word(std::string_view text) {
        std::uint64_t word = 0;
        if (text.size() >= WORD) {
            std::memcpy(&word, text.data(), WORD);
            return word;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(text[i]));
            const std::size_t lane = std::endian::native == std::endian::little ? i : WORD - 1 - i;
            word |= byte << (8 * lane);
        }
        return word;
    }

    static bool has_byte(std::uint64_t word, unsigned char byte) {
        const std::uint64_t zero_where_equal = word ^ (ONES * byte);
        return ((zero_where_equal - ONES) & ~zero_where_equal & HIGH_BITS) != 0;
    }

    char buffer_[CAPACITY + WORD];
    std::size_t length_ = 0;
    bool formed_ = false;
};

std::string tr_of_key(std::string_view key) {
    std::shared_ptr<const Lookups> keep;
    if (const Prepared* prepared = current_lookups(keep).find(key)) return prepared->translated;
    return finish_tr(key, std::string(key));
}

// What the current lookups hold for `text`, its key formed as `try_tr` and `tr_or_original`
// form it (no markup test); valid while `keep` lives and this thread makes no other lookup.
const Prepared* find_text(std::string_view text, std::shared_ptr<const Lookups>& keep) {
    if (const StackKey stack(text); stack.formed()) return current_lookups(keep).find(stack.key());
    std::string key = strip_quotes(text);
    make_key(key);
    return current_lookups(keep).find(key);
}

}  // namespace

std::string tr(std::string_view text) {
    if (const StackKey stack(text); stack.formed()) return tr_of_key(stack.key());
    std::string key = strip_quotes(text);
    if (is_markup(key)) return key;
    make_key(key);
    return tr_of_key(key);
}

std::string tr_or_original(std::string_view text) {
    std::shared_ptr<const Lookups> keep;
    if (const Prepared* prepared = find_text(text, keep)) return prepared->stored;
    std::string stripped = strip_quotes(text);
    repair_quot(stripped);
    return stripped;
}

std::optional<std::string> try_tr(std::string_view text) {
    std::shared_ptr<const Lookups> keep;
    if (const Prepared* prepared = find_text(text, keep)) return prepared->stored;
    return std::nullopt;
}

std::string tr_filled(std::string_view key, std::string_view value) {
    return tr_filled(key, {value});
}

std::string tr_filled(std::string_view key, std::initializer_list<std::string_view> values) {
    std::string text = tr(key);
    std::size_t from = 0;
    for (const std::string_view value : values) {
        const auto at = text.find("{}", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

std::string tenths_text(std::uint64_t tenths) {
    const char point = current_language() == Language::ENG ? '.' : ',';
    return std::to_string(tenths / 10) + point + std::to_string(tenths % 10);
}

std::string invalid_file_type_text(const std::filesystem::path& file_name,
                                   std::initializer_list<std::string_view> extensions) {
    std::string expected;
    for (const std::string_view extension : extensions) {
        if (!expected.empty()) expected += " / ";
        expected.append(".").append(extension);
    }
    return tr("INVALID_FILE_TYPE") + "\n" +
           tr_filled("EXPECTED_EXTENSION", {text::shown_path(file_name), expected});
}

std::string file_failure_text(std::string_view headline, std::string_view reason) {
    std::string text(headline);
    text.append("\n").append(reason);
    return text;
}

std::string not_saved_text(const std::vector<NotSaved>& failures) {
    std::string text;
    for (const NotSaved& failure : failures) {
        if (!text.empty()) text += "\n\n";
        text += file_failure_text(tr(failure.key), failure.reason);
    }
    return text;
}

void set_language(Language language) {
    auto loaded = load_logged(language);
    auto lookups = loaded ? prepare(*loaded) : nullptr;
    auto& state = TRANSLATIONS();
    std::shared_ptr<const Lookups> previous;
    {
        std::lock_guard lock(state.mutex);
        if (lookups) previous = install(state, std::move(lookups));
        std::lock_guard language_lock(CURRENT_LANGUAGE().mutex);
        CURRENT_LANGUAGE().value = language;
    }
    // `previous` is freed here, outside the lock.
}

std::uint64_t translations_generation() {
    return TRANSLATIONS().generation.load(std::memory_order_acquire);
}

Language current_language() {
    auto& current = CURRENT_LANGUAGE();
    std::lock_guard lock(current.mutex);
    return current.value;
}

void set_translations_for_testing(
    std::unordered_map<std::string, std::string> translations,
    std::optional<std::unordered_map<std::string, std::string>> aliases) {
    auto lookups = aliases ? prepare(translations, *aliases) : prepare(translations);
    auto& state = translation_state();
    std::shared_ptr<const Lookups> previous;
    bool first = false;
    // Installed as the first set when it comes first, so that no lookup ever finds none.
    std::call_once(translations_loaded(), [&] {
        std::lock_guard lock(state.mutex);
        install(state, lookups);
        first = true;
    });
    if (!first) {
        std::lock_guard lock(state.mutex);
        previous = install(state, std::move(lookups));
    }
}

}  // namespace tvk310_exporter::lang
