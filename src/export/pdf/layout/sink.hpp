#pragma once
// The one drawing interface of the layer. Coordinates are mm from the top left of the sheet.
// The cairo sink writes the PDF; the recording sink keeps the calls for tests and for replay.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "export/pdf/layout/error.hpp"
#include "export/pdf/layout/style.hpp"

namespace tvk310_exporter::exports::pdf::layout {

struct Position {
    double x = 0, y = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Pixels without alpha, three bytes a pixel, rows packed.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// One line of text in one style: the glyphs with their text and the clusters that tie them
// together, so the text stays extractable.
struct GlyphRun {
    struct Glyph {
        std::uint32_t index = 0;
        double x = 0, y = 0;  // origin on the baseline
    };
    struct Cluster {
        int bytes = 0;
        int glyphs = 0;
    };
    const FontSource* family = nullptr;
    FaceKind face = FaceKind::Regular;
    double size = 0;  // points
    Color color{};
    Position origin;  // start of the run on its baseline
    double width = 0;
    std::string text;
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
};

class DrawSink {
  public:
    virtual ~DrawSink() = default;
    virtual void glyph_run(const GlyphRun& run) = 0;
    virtual void line(const std::vector<Position>& points, const LineStyle& style) = 0;
    virtual void rectangle(Position origin, Size size, const LineStyle& style) = 0;
    virtual void image(const std::shared_ptr<const RgbImage>& image, Position origin,
                       Size size) = 0;
    virtual void end_page() = 0;
    // The first failure of drawing so far, if any.
    virtual std::expected<void, Error> status() const { return {}; }
};

class RecordingSink final : public DrawSink {
  public:
    struct Line {
        std::vector<Position> points;
        LineStyle style;
    };
    struct Rectangle {
        Position origin;
        Size size;
        LineStyle style;
    };
    struct Image {
        std::shared_ptr<const RgbImage> image;
        Position origin;
        Size size;
    };
    struct PageEnd {};
    using Call = std::variant<GlyphRun, Line, Rectangle, Image, PageEnd>;

    void glyph_run(const GlyphRun& run) override { calls_.emplace_back(run); }
    void line(const std::vector<Position>& points, const LineStyle& style) override {
        calls_.emplace_back(Line{points, style});
    }
    void rectangle(Position origin, Size size, const LineStyle& style) override {
        calls_.emplace_back(Rectangle{origin, size, style});
    }
    void image(const std::shared_ptr<const RgbImage>& image, Position origin, Size size) override {
        calls_.emplace_back(Image{image, origin, size});
    }
    void end_page() override { calls_.emplace_back(PageEnd{}); }

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t pages() const;
    // The calls of page `page` (0-based), without its end.
    std::vector<Call> page(std::size_t page) const;
    void replay(DrawSink& target) const;

  private:
    std::vector<Call> calls_;
};

}  // namespace tvk310_exporter::exports::pdf::layout
