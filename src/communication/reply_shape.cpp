/*
 * Follows a byte stream as JSON tokens under three guesses about where its first byte falls:
 * between tokens, inside a string, or just after a backslash. Each guess is a Reading that dies at
 * the first byte JSON cannot hold there. ReplyShape::take hands each byte to every live Reading,
 * and an EOT replaces them all with one fresh Reading between tokens.
 */
#include "communication/reply_shape.hpp"

#include <algorithm>
#include <utility>

#include "communication/packages.hpp"

namespace tvk310_exporter::communication {
namespace {

constexpr std::size_t LONGEST_WORD = 32;
constexpr std::size_t LONGEST_KEY = 64;
// Brackets kept for matching; the older ones count as opened before the stream began.
constexpr std::size_t OPEN_KEPT = 256;

bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '+' || c == '-';
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_number(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
}

bool is_literal(std::string_view word) {
    return word == "true" || word == "false" || word == "null" || word == BANNER;
}

}  // namespace

ReplyShape::ReplyShape() {
    readings_.resize(3);
    readings_[1].in = Reading::In::String;
    readings_[2].in = Reading::In::Escape;
    // The string began before the stream: what of it came may have been a key.
    for (Reading* r : {&readings_[1], &readings_[2]}) {
        r->first_word = false;
        // A length of 1 lets a string cut off at its start count as non-empty, so a closing quote
        // that comes at once can still mark a key.
        r->string_length = 1;
    }
}

void ReplyShape::Reading::end_word() {
    // A word cut off before the stream began may be the tail of any literal or number, so it goes
    // unchecked.
    const bool cut_off = std::exchange(first_word, false);
    const bool letter = (word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z');
    // For example, "truex" fails as a literal and kills the reading, while "12.5e3" passes as a
    // number.
    if (!cut_off && !(letter ? is_literal(word) : is_number(word))) die();
    word.clear();
    in = In::Gap;
}

void ReplyShape::Reading::take(char c) {
    const auto byte = static_cast<unsigned char>(c);
    switch (in) {
        case In::Escape:
            if (byte < 0x20) return die();
            in = In::String;
            ++string_length;
            // An escape makes the string no plain name, so it can never be a key.
            string_is_name = false;
            return;
        case In::String:
            if (byte < 0x20) return die();
            if (c == '"') {
                in = In::Gap;
                after_string = true;
                after_name = string_is_name && string_length > 0 && string_length <= LONGEST_KEY;
                return;
            }
            if (c == '\\') {
                in = In::Escape;
                return;
            }
            ++string_length;
            if (!is_name_char(c)) string_is_name = false;
            return;
        case In::Word:
            if (is_word_char(c)) {
                word.push_back(c);
                if (word.size() > LONGEST_WORD) die();
                return;
            }
            end_word();
            // If the word passed, the byte that ended it is judged below as a token of its own.
            if (!alive) return;
            break;
        case In::Gap:
            break;
    }
    // Between tokens.
    if (is_blank(c)) return;
    const bool first = std::exchange(first_word, false);
    if (is_word_char(c)) {
        in = In::Word;
        first_word = first;
        after_string = false;
        word.assign(1, c);
        return;
    }
    // A colon counts only right after a name-like string; any other token in between clears
    // after_string.
    const bool key = std::exchange(after_string, false) && after_name;
    switch (c) {
        case '"':
            in = In::String;
            string_length = 0;
            string_is_name = true;
            return;
        case ':':
            if (first) return;  // after a key heard before the stream
            // For example, ["a": kills the reading, since the innermost open bracket is an array.
            if (!key || (!open.empty() && open.back() != '{')) return die();
            ++keys;
            return;
        case ',':
            return;
        case '{':
        case '[':
            // Dropping the older half keeps memory bounded; the closers of the dropped brackets
            // are then accepted like those opened before the stream.
            if (open.size() == OPEN_KEPT) open.erase(open.begin(), open.begin() + OPEN_KEPT / 2);
            open.push_back(c);
            return;
        case '}':
        case ']':
            if (!open.empty()) {
                if (open.back() != (c == '}' ? '{' : '[')) return die();
                open.pop_back();
            }
            return;
        default:
            return die();
    }
}

void ReplyShape::take(char c) {
    if (c != EOT) {
        for (Reading& r : readings_)
            if (r.alive) r.take(c);
        return;
    }
    // Whatever came before, a reply ends here; the next one is judged on its own.
    Reading next;
    // Nothing in the new reply was cut off, so its first word is checked.
    next.first_word = false;
    readings_.assign(1, next);
}

void ReplyShape::feed(std::string_view bytes) {
    for (char c : bytes) take(c);
}

bool ReplyShape::looks_like_reply() const {
    return std::any_of(readings_.begin(), readings_.end(),
                       [](const Reading& r) { return r.alive && r.keys >= MIN_KEYS; });
}

}  // namespace tvk310_exporter::communication
