#pragma once
// Telling a tester's reply from other talk on a port, however far into the reply the listening
// begins.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tvk310_exporter::communication {

// Whether a stream, fed from some byte on, reads as a tester's reply: JSON packages, compact or
// pretty-printed, with the banner ahead of a reply and the end byte after it. A package marker
// stands only at a package's start, and one package can take the line half a minute; so the
// stream is judged by its shape, which every part of a reply has.
//
// The stream is followed as JSON tokens in each way its first byte can stand in JSON: between
// tokens or inside one, inside a string, right after a backslash in a string. A way drops out at
// what JSON never holds there: outside strings anything but brackets, commas, colons, blanks, line
// breaks, numbers, true, false, null and the banner; inside a string a control character (a
// line break included); a colon that follows no string or stands inside an array; a key that is
// not a name (the tester's keys are lower camel case or type names); a bracket closing the other
// kind. GPS lines, prose and binary noise drop out within a few bytes. Prose without quotes or
// line breaks reads as the inside of a string, which holds no keys: a reply needs MIN_KEYS keys.
// An end byte ends a reply, whatever came before it; the next one is judged on its own.
class ReplyShape {
  public:
    static constexpr std::size_t MIN_KEYS = 8;

    ReplyShape();
    void feed(std::string_view bytes);
    bool looks_like_reply() const;

  private:
    struct Reading {
        enum class In { Gap, Word, String, Escape };
        In in = In::Gap;
        bool first_word = true;  // a token cut off before the stream began may end here
        bool after_string = false;
        bool after_name = false;  // ... and that string could be a key
        std::string word;
        std::size_t string_length = 0;
        bool string_is_name = true;
        std::vector<char> open;  // brackets opened within the stream
        std::size_t keys = 0;
        bool alive = true;

        void take(char c);
        void end_word();
        void die() { alive = false; }
    };
    void take(char c);

    std::vector<Reading> readings_;
};

}  // namespace tvk310_exporter::communication
