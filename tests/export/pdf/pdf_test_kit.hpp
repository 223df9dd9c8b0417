#pragma once
// Test kit for the PDF layer: a font of fixed advances, a probe element, and readers of what a
// recording sink received.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/fonts.hpp"
#include "export/pdf/layout/sink.hpp"

namespace tvk310_exporter::exports::pdf::test {

namespace layout = tvk310_exporter::exports::pdf::layout;

// Every character one glyph (its code point) of `advance` em; ascender 0.8, descender 0.2, no
// gap: a line is exactly as high as the font size.
class FixedFont final : public layout::FontSource {
  public:
    explicit FixedFont(double advance = 0.5) : advance_(advance) {}
    std::vector<layout::ShapedGlyph> shape(std::string_view text, layout::FaceKind) const override {
        std::vector<layout::ShapedGlyph> out;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            std::uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
            for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            out.push_back({cp, static_cast<std::uint32_t>(i), advance_ * 1000, 0, 0});
            i += n;
        }
        return out;
    }
    layout::FaceMetrics metrics(layout::FaceKind) const override { return {1000, 800, -200, 0}; }
    // Width of one character at `points`, in mm.
    double char_width(double points) const { return advance_ * points * layout::MM_PER_POINT; }

  private:
    double advance_;
};

inline double line_height(double points) { return points * layout::MM_PER_POINT; }

// A block of fixed height that goes to the next page whole; it marks where it printed with a
// rectangle of thickness PROBE_MARK.
inline constexpr double PROBE_MARK = 0.01;
class Probe final : public layout::Element {
  public:
    explicit Probe(double height) : height_(height) {}
    layout::RenderOutcome render(const layout::Context&, layout::Area area,
                                 const layout::Style&) override {
        areas.push_back(area);
        if (height_ > area.height() + 1e-9)
            return layout::RenderResult{.size = {}, .has_more = true};
        area.draw_rectangle({0, 0}, {area.width(), height_}, {layout::Color{}, PROBE_MARK});
        return layout::RenderResult{.size = {area.width(), height_}};
    }
    std::vector<layout::Area> areas;

  private:
    double height_;
};

using Calls = std::vector<layout::RecordingSink::Call>;

template <typename T>
std::vector<T> calls_of(const Calls& calls) {
    std::vector<T> out;
    for (const auto& c : calls)
        if (const auto* p = std::get_if<T>(&c)) out.push_back(*p);
    return out;
}

inline std::vector<layout::RecordingSink::Rectangle> probe_marks(const Calls& calls) {
    std::vector<layout::RecordingSink::Rectangle> out;
    for (const auto& r : calls_of<layout::RecordingSink::Rectangle>(calls))
        if (r.style.thickness == PROBE_MARK) out.push_back(r);
    return out;
}

inline std::vector<layout::RecordingSink::Line> horizontal_lines(const Calls& calls) {
    std::vector<layout::RecordingSink::Line> out;
    for (const auto& l : calls_of<layout::RecordingSink::Line>(calls))
        if (l.points.size() == 2 && l.points[0].y == l.points[1].y) out.push_back(l);
    return out;
}

// The text of each line of a page, top to bottom, glyph runs on one baseline joined left to
// right.
inline std::vector<std::string> text_lines(const Calls& calls) {
    std::map<long, std::vector<std::pair<double, std::string>>> rows;
    for (const auto& run : calls_of<layout::GlyphRun>(calls))
        rows[std::lround(run.origin.y * 1000)].emplace_back(run.origin.x, run.text);
    std::vector<std::string> lines;
    for (auto& [y, runs] : rows) {
        std::sort(runs.begin(), runs.end());
        std::string line;
        for (const auto& r : runs) line += r.second;
        lines.push_back(line);
    }
    return lines;
}

inline std::string all_text(const Calls& calls) {
    std::string out;
    for (const auto& run : calls_of<layout::GlyphRun>(calls)) out += run.text;
    return out;
}

}  // namespace tvk310_exporter::exports::pdf::test
