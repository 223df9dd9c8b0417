#include "communication/packages.hpp"

#include <algorithm>
#include "text/replace.hpp"

namespace tvk310_exporter::communication {
namespace {

// One pass of removal, like a plain replace-all: text that comes together only after a removal
// is not looked at again. In place: what is kept only moves towards the front.
void remove_all(std::string& text, std::string_view what) {
    std::size_t to = 0, from = 0;
    // Only what lies before `from` is overwritten; the search runs ahead of it.
    for (std::size_t at; (at = text.find(what, from)) != std::string::npos;
         from = at + what.size()) {
        std::copy(text.begin() + from, text.begin() + at, text.begin() + to);
        to += at - from;
    }
    std::copy(text.begin() + from, text.end(), text.begin() + to);
    text.resize(to + text.size() - from);
}

void remove_line_breaks(std::string& text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
}

std::string without_line_breaks(std::string_view text) {
    std::string out(text);
    remove_line_breaks(out);
    return out;
}

std::size_t blank_run(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] == ' ') ++end;
    return end - at;
}

// The end of a package marker that begins at `at`, or npos. The tester indents its packages, so
// the marker forms only once the four-blank groups are gone: between its characters there may
// stand runs of blanks whose length is a multiple of four.
std::size_t marker_end(std::string_view text, std::size_t at) {
    if (text[at] != PACKAGE_MARKER[0]) return std::string_view::npos;
    std::size_t pos = at + 1;
    for (char expected : PACKAGE_MARKER.substr(1)) {
        std::size_t blanks = blank_run(text, pos);
        if (blanks % 4 != 0) return std::string_view::npos;
        pos += blanks;
        if (pos >= text.size() || text[pos] != expected) return std::string_view::npos;
        ++pos;
    }
    return pos;
}

// Follows the JSON strings of a text, one character after the other.
class StringTracker {
  public:
    bool in_string() const { return in_string_; }
    void take(char c) {
        if (!in_string_)
            in_string_ = c == '"';
        else if (escaped_)
            escaped_ = false;
        else if (c == '\\')
            escaped_ = true;
        else if (c == '"')
            in_string_ = false;
    }

  private:
    bool in_string_ = false, escaped_ = false;
};

// Where the first marker at or after `from` begins and where its content begins; npos and npos
// when there is none.
std::pair<std::size_t, std::size_t> next_marker(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find(PACKAGE_MARKER[0], from); at != std::string_view::npos;
         at = text.find(PACKAGE_MARKER[0], at + 1))
        if (std::size_t end = marker_end(text, at); end != std::string_view::npos) return {at, end};
    return {std::string_view::npos, std::string_view::npos};
}

// Appends `text` with every run of n blanks cut to n mod 4; inside JSON strings only when
// `everywhere`.
void append_without_indent(std::string& out, std::string_view text, bool everywhere) {
    StringTracker strings;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == ' ' && (everywhere || !strings.in_string())) {
            std::size_t blanks = blank_run(text, i);
            out.append(blanks % 4, ' ');
            i += blanks;
        } else {
            strings.take(c);
            out.push_back(c);
            ++i;
        }
    }
}

// `text` without the banner; inside JSON strings it stays (a name may hold the model text)
// unless `everywhere`.
std::string without_banner(std::string_view text, bool everywhere) {
    std::string out;
    out.reserve(text.size());
    StringTracker strings;
    for (std::size_t i = 0; i < text.size();) {
        if ((everywhere || !strings.in_string()) && text.substr(i).starts_with(BANNER)) {
            i += BANNER.size();
            continue;
        }
        strings.take(text[i]);
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace

bool holds_package_marker(std::string_view text) {
    return next_marker(without_line_breaks(text), 0).first != std::string_view::npos;
}

void remove_banner_lines(std::string& text) { remove_all(text, BANNER_LINE); }

std::string wrap_package(std::string_view piece) {
    std::string out(PACKAGE_MARKER);
    out.append(piece);
    return out;
}

std::string_view before_eot(std::string_view text) { return text.substr(0, text.find(EOT)); }

std::vector<std::string> split_packages(std::string_view reply) {
    return take_packages(std::string(reply));
}

std::vector<std::string> take_packages(std::string text) {
    // The banner on a line of its own goes wherever it stands; elsewhere only outside strings.
    remove_banner_lines(text);
    remove_line_breaks(text);
    const std::string_view view(text);

    // Where each marker begins and where its content begins.
    std::vector<std::pair<std::size_t, std::size_t>> markers;
    for (auto marker = next_marker(view, 0); marker.first != std::string_view::npos;
         marker = next_marker(view, marker.second))
        markers.push_back(marker);

    std::vector<std::string> packages;
    auto add = [&](std::string piece) {
        if (!piece.empty()) packages.push_back(std::string(before_eot(wrap_package(piece))));
    };
    // What the tester sends by itself before the first package is no JSON: its quotes say
    // nothing about strings, so its blanks are cut everywhere.
    std::string prefix;
    append_without_indent(
        prefix,
        without_banner(view.substr(0, markers.empty() ? view.size() : markers[0].first), true),
        true);
    add(std::move(prefix));
    for (std::size_t k = 0; k < markers.size(); ++k) {
        std::size_t from = markers[k].second;
        std::size_t to = k + 1 < markers.size() ? markers[k + 1].first : view.size();
        std::string piece;
        append_without_indent(piece, without_banner(view.substr(from, to - from), false), false);
        add(std::move(piece));
    }
    return packages;
}

}  // namespace tvk310_exporter::communication
