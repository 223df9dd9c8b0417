#pragma once
// Rendering context, drawing areas and text sections.
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "export/pdf/layout/error.hpp"
#include "export/pdf/layout/fonts.hpp"
#include "export/pdf/layout/sink.hpp"
#include "export/pdf/layout/style.hpp"

namespace tvk310_exporter::exports::pdf::layout {

// What elements need while rendering: the document's font family and shaping in a style.
class Context {
  public:
    explicit Context(std::shared_ptr<const FontSource> family) : family_(std::move(family)) {}

    const FontSource& family(const Style& style) const {
        return style.font_family ? *style.font_family : *family_;
    }
    const FontSource* default_family() const { return family_.get(); }
    ShapedText shape(std::string_view text, const Style& style) const;
    double text_width(std::string_view text, const Style& style) const {
        return shape(text, style).width();
    }
    LineMetrics line_metrics(const Style& style) const;
    // One line of the document's base style: regular, 12 pt, spacing 1.
    LineMetrics default_line_metrics() const { return line_metrics(Style{}); }

  private:
    std::shared_ptr<const FontSource> family_;
};

struct Margins {
    double top = 0, right = 0, bottom = 0, left = 0;
    static Margins all(double m) { return {m, m, m, m}; }
    static Margins trbl(double t, double r, double b, double l) { return {t, r, b, l}; }
};

class TextSection;

// A rectangle of the page to draw into, and the sink that draws.
class Area {
  public:
    Area(DrawSink* sink, Position origin, Size size) : sink_(sink), origin_(origin), size_(size) {}

    Position origin() const { return origin_; }
    Size size() const { return size_; }
    double width() const { return size_.width; }
    double height() const { return size_.height; }
    DrawSink* sink() const { return sink_; }

    // Moves the top left corner by `offset`; the size shrinks by as much.
    void add_offset(Position offset);
    void add_margins(Margins margins);
    void set_width(double width) { size_.width = width; }
    void set_height(double height) { size_.height = height; }
    Area with_offset(Position offset) const {
        Area a = *this;
        a.add_offset(offset);
        return a;
    }
    Area with_margins(Margins margins) const {
        Area a = *this;
        a.add_margins(margins);
        return a;
    }

    // A line of text at `position` (relative), or nothing when the line is not as high as
    // `metrics` allows in what is left of the area.
    std::optional<TextSection> text_section(const Context& context, Position position,
                                            LineMetrics metrics) const;

    // Points relative to the area.
    void draw_line(const std::vector<Position>& points, const LineStyle& style) const;
    void draw_rectangle(Position position, Size size, const LineStyle& style) const;
    void draw_image(const std::shared_ptr<const RgbImage>& image, Position position,
                    Size size) const;

  private:
    DrawSink* sink_;
    Position origin_;
    Size size_;
};

// One line of text. Pieces printed one after the other in the same style become one glyph run,
// sent when the style changes or the section is finished.
class TextSection {
  public:
    TextSection(const Context& context, DrawSink* sink, Position origin, LineMetrics metrics)
        : context_(&context), sink_(sink), origin_(origin), metrics_(metrics) {}
    TextSection(TextSection&& other) noexcept;
    TextSection& operator=(TextSection&&) = delete;
    ~TextSection();

    // Prints `text` (shaped in `style`) after what the section holds.
    std::expected<void, Error> print(const ShapedText& text, const Style& style);
    // Sends the last run; the sink's first failure, if any.
    std::expected<void, Error> finish();
    double pen() const { return pen_; }
    LineMetrics metrics() const { return metrics_; }

  private:
    void flush();

    const Context* context_;
    DrawSink* sink_;
    Position origin_;  // top left of the line, absolute
    LineMetrics metrics_;
    double pen_ = 0;
    std::optional<GlyphRun> run_;
    bool done_ = false;
};

}  // namespace tvk310_exporter::exports::pdf::layout
