/*
 * Maps drawing in area-relative millimetres onto a sink in absolute page coordinates. An Area is
 * an origin and a size that shrink as offsets and margins are applied, and text_section gives a
 * TextSection for one line only while that line fits. A TextSection collects shaped text into
 * glyph runs, one per unbroken style, and sends each to the sink on a style change, on finish or
 * on destruction.
 */
#include "export/pdf/layout/area.hpp"

#include <algorithm>

namespace tvk310_exporter::exports::pdf::layout {

namespace {
// Lengths compared with a little slack, so rounding of sums never drops a line that fits.
constexpr double EPSILON = 1e-9;
}  // namespace

// Font units become mm by points times MM_PER_POINT over units per em: at 10 pt and 2048 units per
// em, one unit is 10 × MM_PER_POINT / 2048 mm.
ShapedText Context::shape(std::string_view text, const Style& style) const {
    const FontSource& source = family(style);
    const FaceMetrics m = source.metrics(style.face());
    const double mm_per_unit = style.font_size_or_default() * MM_PER_POINT / m.units_per_em;
    return ShapedText::from_font_units(std::string(text), source.shape(text, style.face()),
                                       mm_per_unit);
}

LineMetrics Context::line_metrics(const Style& style) const {
    return layout::line_metrics(family(style).metrics(style.face()), style.font_size_or_default(),
                                style.line_spacing_or_default());
}

// Width and height stop at 0, so an offset past the edge leaves an empty area whose origin still
// moves by the full offset.
void Area::add_offset(Position offset) {
    origin_.x += offset.x;
    origin_.y += offset.y;
    size_.width = std::max(0.0, size_.width - offset.x);
    size_.height = std::max(0.0, size_.height - offset.y);
}

void Area::add_margins(Margins m) {
    origin_.x += m.left;
    origin_.y += m.top;
    size_.width = std::max(0.0, size_.width - m.left - m.right);
    size_.height = std::max(0.0, size_.height - m.top - m.bottom);
}

std::optional<TextSection> Area::text_section(const Context& context, Position position,
                                              LineMetrics metrics) const {
    // With area height 10, a 4.5 high line at y 5.5 ends at 10 and fits; at y 6 it ends at 10.5
    // and gives nothing.
    if (position.y + metrics.height > size_.height + EPSILON) return std::nullopt;
    return TextSection(context, sink_, Position{origin_.x + position.x, origin_.y + position.y},
                       metrics);
}

void Area::draw_line(const std::vector<Position>& points, const LineStyle& style) const {
    std::vector<Position> absolute;
    absolute.reserve(points.size());
    for (const auto& p : points) absolute.push_back({origin_.x + p.x, origin_.y + p.y});
    sink_->line(absolute, style);
}

void Area::draw_rectangle(Position position, Size size, const LineStyle& style) const {
    sink_->rectangle({origin_.x + position.x, origin_.y + position.y}, size, style);
}

void Area::draw_image(const std::shared_ptr<const RgbImage>& image, Position position,
                      Size size) const {
    sink_->image(image, {origin_.x + position.x, origin_.y + position.y}, size);
}

// The source is left done and without a run, so its destructor sends nothing and the run reaches
// the sink only once.
TextSection::TextSection(TextSection&& other) noexcept
    : context_(other.context_),
      sink_(other.sink_),
      origin_(other.origin_),
      metrics_(other.metrics_),
      pen_(other.pen_),
      run_(std::move(other.run_)),
      done_(other.done_) {
    other.run_.reset();
    other.done_ = true;
}

TextSection::~TextSection() {
    if (!done_) flush();
}

std::expected<void, Error> TextSection::print(const ShapedText& text, const Style& style) {
    const FontSource* family = &context_->family(style);
    const double size = style.font_size_or_default();
    const Color color = style.color_or_default();
    // A run holds one family, face, size and colour; any change sends the current run and starts a
    // new one at the pen, on the baseline an ascent below the line's top.
    if (run_ && (run_->family != family || run_->face != style.face() || run_->size != size ||
                 run_->color != color))
        flush();
    if (!run_) {
        run_ = GlyphRun{};
        run_->family = family;
        run_->face = style.face();
        run_->size = size;
        run_->color = color;
        run_->origin = {origin_.x + pen_, origin_.y + metrics_.ascent};
    }
    const double baseline = origin_.y + metrics_.ascent;
    const auto& glyphs = text.glyphs();
    const std::string& source = text.text();
    // Control characters are neither drawn nor put into the text of the run; every other glyph
    // keeps the bytes of its cluster.
    std::size_t i = 0;
    // Consecutive glyphs with the same cluster share a byte range of the source, from their
    // cluster to the next group's cluster or to the text's end; glyphs that are not drawn still
    // move the pen.
    while (i < glyphs.size()) {
        std::size_t j = i;
        while (j < glyphs.size() && glyphs[j].cluster == glyphs[i].cluster) ++j;
        const std::size_t from = glyphs[i].cluster;
        const std::size_t to = j < glyphs.size() ? glyphs[j].cluster : source.size();
        int drawn = 0;
        for (std::size_t k = i; k < j; ++k) {
            if (glyphs[k].drawn) {
                run_->glyphs.push_back({glyphs[k].glyph, origin_.x + pen_ + glyphs[k].x_offset,
                                        baseline - glyphs[k].y_offset});
                ++drawn;
            }
            pen_ += glyphs[k].advance;
        }
        // Bytes and drawn glyphs are recorded as a cluster only when both counts are above zero.
        if (drawn > 0 && to > from) {
            run_->text.append(source, from, to - from);
            run_->clusters.push_back({static_cast<int>(to - from), drawn});
        }
        i = j;
    }
    run_->width = origin_.x + pen_ - run_->origin.x;
    return {};
}

void TextSection::flush() {
    if (run_ && !run_->glyphs.empty()) sink_->glyph_run(*run_);
    run_.reset();
}

// After this the destructor sends nothing more.
std::expected<void, Error> TextSection::finish() {
    flush();
    done_ = true;
    return sink_->status();
}

}  // namespace tvk310_exporter::exports::pdf::layout
