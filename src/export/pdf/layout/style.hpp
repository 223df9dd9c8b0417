#pragma once
// Text and line styles. A style sets only what it holds; merging one style into another sets
// every field the merged one sets, and bold or italic when it has them.
#include <cstdint>
#include <optional>

namespace tvk310_exporter::exports::pdf::layout {

class FontSource;

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr double DEFAULT_FONT_SIZE = 12.0;  // points
inline constexpr double DEFAULT_LINE_SPACING = 1.0;

enum class FaceKind : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct Style {
    const FontSource* font_family = nullptr;  // none: the document's family
    std::optional<double> font_size;          // points
    std::optional<double> line_spacing;
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;

    // `other` wins where it sets a field.
    void merge(const Style& other);
    Style merged(const Style& other) const {
        Style s = *this;
        s.merge(other);
        return s;
    }

    Style with_font_size(double points) const {
        Style s = *this;
        s.font_size = points;
        return s;
    }
    Style with_line_spacing(double spacing) const {
        Style s = *this;
        s.line_spacing = spacing;
        return s;
    }
    Style with_color(Color c) const {
        Style s = *this;
        s.color = c;
        return s;
    }
    Style with_family(const FontSource* family) const {
        Style s = *this;
        s.font_family = family;
        return s;
    }
    Style with_bold() const {
        Style s = *this;
        s.bold = true;
        return s;
    }
    Style with_italic() const {
        Style s = *this;
        s.italic = true;
        return s;
    }

    double font_size_or_default() const { return font_size.value_or(DEFAULT_FONT_SIZE); }
    double line_spacing_or_default() const { return line_spacing.value_or(DEFAULT_LINE_SPACING); }
    Color color_or_default() const { return color.value_or(Color{}); }
    FaceKind face() const { return static_cast<FaceKind>((bold ? 1 : 0) + (italic ? 2 : 0)); }

    friend bool operator==(const Style&, const Style&) = default;
};

// Lines of frames and table cells; thickness in mm.
struct LineStyle {
    Color color{};
    double thickness = 0.2;
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// The line of table cell decorators unless one is given: black, 0.2 mm.
inline constexpr LineStyle DEFAULT_LINE_STYLE{};

enum class Alignment : std::uint8_t { Left, Right, Center };

}  // namespace tvk310_exporter::exports::pdf::layout
