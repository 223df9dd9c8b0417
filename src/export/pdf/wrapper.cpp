/*
 * Breaks styled text into lines of a given width. Words splits each styled run into words that
 * keep their trailing blank. Wrapper shapes those words one at a time through its context and
 * packs them into lines. A line ends after a line feed, before a piece that would overflow, or
 * where a piece wider than a whole line is cut. The piece that does not fit waits in carried_ and
 * starts the next line, so each call to next continues where the last one stopped.
 */
#include "export/pdf/wrapper.hpp"

namespace tvk310_exporter::exports::pdf {

namespace {
// Tolerance so a piece that fills the remaining width within rounding still fits.
constexpr double EPSILON = 1e-9;
}

// Runs are moved out of runs_ as they are reached, so a Words is read once, e.g. "ab cd" gives "ab
// " then "cd".
std::optional<StyledString> Words::next() {
    if (!current_ || offset_ >= current_->text.size()) {
        if (next_run_ >= runs_.size()) return std::nullopt;
        current_ = std::move(runs_[next_run_++]);
        offset_ = 0;
        // An empty run still gives one empty word, so its style reaches the wrapper.
        if (current_->text.empty()) {
            StyledString empty{std::string(), current_->style};
            current_.reset();
            return empty;
        }
    }
    const std::string& text = current_->text;
    const std::size_t blank = text.find(' ', offset_);
    const std::size_t end = blank == std::string::npos ? text.size() : blank + 1;
    StyledString word{text.substr(offset_, end - offset_), current_->style};
    offset_ = end;
    return word;
}

// A carried piece was already shaped and goes first; otherwise the next word is shaped now.
std::optional<Piece> Wrapper::take() {
    if (carried_) {
        auto piece = std::move(carried_);
        carried_.reset();
        return piece;
    }
    if (next_word_ >= words_->size()) return std::nullopt;
    const StyledString& word = (*words_)[next_word_++];
    return Piece{context_->shape(word.text, word.style), word.style};
}

std::optional<std::vector<Piece>> Wrapper::next() {
    const auto finish_line = [&](std::optional<Piece> carry) {
        std::vector<Piece> line = std::move(line_);
        line_.clear();
        x_ = 0;
        if (carry) {
            carried_ = std::move(carry);
        }
        return line;
    };
    for (;;) {
        auto word = take();
        if (!word) {
            if (line_.empty()) return std::nullopt;
            return finish_line(std::nullopt);
        }
        const std::string& text = word->text.text();
        const std::size_t feed = text.find('\n');
        // The part up to and including the first line feed is placed; the rest waits.
        const std::size_t head_end = feed == std::string::npos ? text.size() : feed + 1;
        const double head_width = word->text.prefix_width(head_end);

        if (x_ + head_width > width_ + EPSILON) {
            if (head_width > width_ + EPSILON) {
                // Wider than a whole line: cut where it overflows.
                std::size_t cut = 0;
                // Keeps the last cut point, up to head_end, whose prefix still fits after x_.
                for (std::size_t point : word->text.cut_points()) {
                    if (point > head_end) break;
                    if (x_ + word->text.prefix_width(point) > width_ + EPSILON) break;
                    cut = point;
                }
                // When nothing fits on an empty line, the first cut point is forced, or the whole
                // piece when it has none, so each call places something.
                if (cut == 0 && line_.empty()) {
                    const auto points = word->text.cut_points();
                    cut = points.empty() ? text.size() : points.front();
                }
                // With cut 0 on a non-empty line, nothing is placed and the whole piece is carried
                // to the next line.
                if (cut > 0) line_.push_back({word->text.slice(0, cut), word->style});
                std::optional<Piece> rest;
                if (cut < text.size())
                    rest = Piece{word->text.slice(cut, text.size()), word->style};
                return finish_line(std::move(rest));
            }
            // Fits on a line of its own.
            return finish_line(std::move(word));
        }
        if (feed == std::string::npos) {
            x_ += head_width;
            line_.push_back(std::move(*word));
            continue;
        }
        // The line ends after the line feed, e.g. "ab\ncd" places "ab\n" and carries "cd".
        line_.push_back({word->text.slice(0, head_end), word->style});
        std::optional<Piece> rest;
        if (head_end < text.size())
            rest = Piece{word->text.slice(head_end, text.size()), word->style};
        return finish_line(std::move(rest));
    }
}

}  // namespace tvk310_exporter::exports::pdf
