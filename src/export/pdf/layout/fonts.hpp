#pragma once
// Font families and text shaping.
//
// A family is four faces, each loaded from its own file "{family}-{face}.ttf" (Regular, Bold,
// Italic, BoldItalic); there is no fallback font, so a character the faces lack is drawn as
// glyph 0 (.notdef). Text is shaped once per piece with HarfBuzz's OpenType functions, unhinted,
// at a scale of one unit per font unit; the same advances serve measuring, cutting a word at a
// cluster boundary and drawing. Control characters (below U+0020, and U+007F) have no width and
// are not drawn.
//
// Line metrics, from the hhea table: height = size × spacing × (ascender − descender + line gap)
// / units per em, and the baseline lies at size × ascender / units per em below the top of the
// line. Liberation Sans has 1854, −434 and 67 of 2048 units, so a 12 pt line is 13.8 pt high.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/pdf/layout/error.hpp"
#include "export/pdf/layout/style.hpp"

typedef struct _cairo_font_face cairo_font_face_t;

namespace tvk310_exporter::exports::pdf::layout {

inline constexpr double MM_PER_POINT = 25.4 / 72.0;

// hhea values in font units.
struct FaceMetrics {
    double units_per_em = 1000;
    double ascender = 800;
    double descender = -200;
    double line_gap = 0;
};

// One glyph as shaped, in font units; `cluster` is the byte offset of its text.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    double advance = 0;
    double x_offset = 0;
    double y_offset = 0;
};

// What the layer needs of a family. FontFamily is the real one; tests use fixed advances.
class FontSource {
  public:
    virtual ~FontSource() = default;
    // Left-to-right, clusters ascending.
    virtual std::vector<ShapedGlyph> shape(std::string_view utf8, FaceKind face) const = 0;
    virtual FaceMetrics metrics(FaceKind face) const = 0;
    // For drawing; none where the family cannot draw (fixed test metrics).
    virtual cairo_font_face_t* cairo_face(FaceKind) const { return nullptr; }
};

// A line's vertical measures in mm.
struct LineMetrics {
    double height = 0;
    double ascent = 0;  // top of the line to the baseline
};

LineMetrics line_metrics(const FaceMetrics& metrics, double size_pt, double line_spacing);

// A shaped piece of text, lengths in mm for one style's font size.
class ShapedText {
  public:
    struct Glyph {
        std::uint32_t glyph = 0;
        std::uint32_t cluster = 0;  // byte offset into text()
        double advance = 0;
        double x_offset = 0;
        double y_offset = 0;  // upwards
        bool drawn = true;    // false for control characters
    };

    ShapedText() = default;
    ShapedText(std::string text, std::vector<Glyph> glyphs);
    static ShapedText from_font_units(std::string text, const std::vector<ShapedGlyph>& glyphs,
                                      double mm_per_unit);

    const std::string& text() const { return text_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    double width() const { return width_; }
    bool empty() const { return text_.empty(); }

    // The byte offsets where a cut may fall, ascending, without 0 and the end.
    std::vector<std::size_t> cut_points() const;
    // Width of the glyphs whose clusters start before `byte_end`.
    double prefix_width(std::size_t byte_end) const;
    // Bytes [from, to) with their glyphs; both ends must be cut points, 0 or the end.
    ShapedText slice(std::size_t from, std::size_t to) const;

  private:
    std::string text_;
    std::vector<Glyph> glyphs_;
    double width_ = 0;
};

// The four faces of a report font family, loaded with FreeType (for cairo) and HarfBuzz.
class FontFamily final : public FontSource {
  public:
    // Any face missing, unreadable or not a font fails with "Failed to load font family".
    static std::expected<std::shared_ptr<FontFamily>, Error> load(const std::filesystem::path& dir,
                                                                  std::string_view family);
    ~FontFamily() override;
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    std::vector<ShapedGlyph> shape(std::string_view utf8, FaceKind face) const override;
    FaceMetrics metrics(FaceKind face) const override;
    cairo_font_face_t* cairo_face(FaceKind face) const override;
    const std::string& name() const { return name_; }

    struct Face;

  private:
    FontFamily() = default;
    std::string name_;
    std::array<std::unique_ptr<Face>, 4> faces_;
};

inline constexpr std::array<std::string_view, 4> FACE_NAMES{"Regular", "Bold", "Italic",
                                                            "BoldItalic"};

// Whether the four faces of `family` in `dir` load. Only such a folder counts where the family
// is looked for: the source tree's "resources/fonts" holds the script that makes the faces, not
// the faces.
bool holds_family(const std::filesystem::path& dir, std::string_view family);

}  // namespace tvk310_exporter::exports::pdf::layout
