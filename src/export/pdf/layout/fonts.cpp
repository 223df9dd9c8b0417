/*
 * Loads a family's four faces into both FreeType, for cairo drawing, and HarfBuzz, for shaping and
 * metrics, and turns shaped glyphs into text measured in mm. Each face's file bytes are read once
 * and shared by shared_ptr among the FreeType hold and the HarfBuzz blob, so they live until the
 * last user lets go. ShapedText keeps glyph clusters as byte offsets into its own text; measuring,
 * cutting and slicing all rely on that.
 */
#include "export/pdf/layout/fonts.hpp"

#include <algorithm>
#include <mutex>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include "platform/file_writer.hpp"

namespace tvk310_exporter::exports::pdf::layout {

LineMetrics line_metrics(const FaceMetrics& m, double size_pt, double line_spacing) {
    // Example with Liberation Sans at 12 pt: mm_per_unit = 12 × 25.4 / 72 / 2048 ≈ 0.002067, so
    // ascent ≈ 1854 × that ≈ 3.83 mm and height ≈ (1854 + 434 + 67) × that ≈ 4.87 mm; the negative
    // descender adds.
    const double mm_per_unit = size_pt * MM_PER_POINT / m.units_per_em;
    return LineMetrics{
        .height = line_spacing * (m.ascender - m.descender + m.line_gap) * mm_per_unit,
        .ascent = m.ascender * mm_per_unit,
    };
}

namespace {
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }
}  // namespace

ShapedText::ShapedText(std::string text, std::vector<Glyph> glyphs)
    : text_(std::move(text)), glyphs_(std::move(glyphs)) {
    // Width is the sum of the advances, fixed at construction; offsets do not count.
    for (const auto& g : glyphs_) width_ += g.advance;
}

ShapedText ShapedText::from_font_units(std::string text, const std::vector<ShapedGlyph>& shaped,
                                       double mm_per_unit) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(shaped.size());
    for (const auto& s : shaped) {
        // A glyph counts as a control character when the first byte of its cluster is one; a
        // cluster past the end of the text is treated as drawn.
        const bool control =
            s.cluster < text.size() && is_control(static_cast<unsigned char>(text[s.cluster]));
        glyphs.push_back(Glyph{
            .glyph = s.glyph,
            .cluster = s.cluster,
            .advance = control ? 0.0 : s.advance * mm_per_unit,
            .x_offset = s.x_offset * mm_per_unit,
            .y_offset = s.y_offset * mm_per_unit,
            .drawn = !control,
        });
    }
    return ShapedText(std::move(text), std::move(glyphs));
}

std::vector<std::size_t> ShapedText::cut_points() const {
    std::vector<std::size_t> points;
    for (const auto& g : glyphs_)
        if (g.cluster != 0 && g.cluster < text_.size() &&
            (points.empty() || points.back() < g.cluster))
            points.push_back(g.cluster);
    return points;
}

double ShapedText::prefix_width(std::size_t byte_end) const {
    double w = 0;
    for (const auto& g : glyphs_)
        if (g.cluster < byte_end) w += g.advance;
    return w;
}

ShapedText ShapedText::slice(std::size_t from, std::size_t to) const {
    std::vector<Glyph> glyphs;
    for (const auto& g : glyphs_) {
        if (g.cluster >= from && g.cluster < to) {
            Glyph copy = g;
            // Rebased so the slice's clusters index its own text; the constructor then sums the
            // width of the kept glyphs alone.
            copy.cluster = static_cast<std::uint32_t>(g.cluster - from);
            glyphs.push_back(copy);
        }
    }
    return ShapedText(text_.substr(from, to - from), std::move(glyphs));
}

// FreeType faces must outlive cairo's font faces, which cairo may keep in its caches after we
// let go; so each FreeType face is released by the cairo face's own destroy hook, and the
// library lives until its last face is gone.
namespace {
struct FtLibrary {
    FT_Library library = nullptr;
    ~FtLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};
struct FtFaceHold {
    FT_Face face;
    std::shared_ptr<FtLibrary> library;
    std::shared_ptr<const std::string> bytes;  // FreeType reads the face from them
};
using Bytes = std::shared_ptr<const std::string>;
// Frees the heap shared_ptr handed to HarfBuzz as the blob's user data, dropping the blob's share
// of the bytes.
void release_bytes(void* data) { delete static_cast<Bytes*>(data); }
// Only its address matters: cairo tells user data apart by the key's pointer.
const cairo_user_data_key_t FT_FACE_KEY{};
// Cairo's destroy hook: the FreeType face goes first, while the hold still keeps the library and
// bytes, then the hold drops its shares.
void release_ft_face(void* data) {
    auto* hold = static_cast<FtFaceHold*>(data);
    FT_Done_Face(hold->face);
    delete hold;
}
}  // namespace

struct FontFamily::Face {
    hb_blob_t* hb_blob = nullptr;
    hb_face_t* hb_face = nullptr;
    hb_font_t* hb_font = nullptr;
    cairo_font_face_t* cairo = nullptr;
    FaceMetrics metrics;

    // Drops this object's references only; the cairo face's own hook frees the FreeType face once
    // cairo lets go of it too.
    ~Face() {
        if (hb_font) hb_font_destroy(hb_font);
        if (hb_face) hb_face_destroy(hb_face);
        if (hb_blob) hb_blob_destroy(hb_blob);
        if (cairo) cairo_font_face_destroy(cairo);
    }
};

std::expected<std::shared_ptr<FontFamily>, Error> FontFamily::load(const std::filesystem::path& dir,
                                                                   std::string_view family) {
    const auto fail = [] { return std::unexpected(Error("Failed to load font family")); };
    auto library = std::make_shared<FtLibrary>();
    if (FT_Init_FreeType(&library->library) != 0) return fail();

    std::shared_ptr<FontFamily> result(new FontFamily());
    result->name_ = std::string(family);
    // Faces load in FACE_NAMES order, which matches FaceKind's values, so faces_ is indexed by the
    // kind.
    for (std::size_t i = 0; i < FACE_NAMES.size(); ++i) {
        // Read by our own reader: FreeType's would take the path in the ANSI code page on
        // Windows, and the program's folder may hold any letter.
        auto read = platform::read_file(
            dir / (std::string(family) + "-" + std::string(FACE_NAMES[i]) + ".ttf"));
        // Any failure returns early; faces already built are released with result.
        if (!read) return fail();
        const Bytes bytes = std::make_shared<const std::string>(std::move(*read));
        FT_Face ft = nullptr;
        if (FT_New_Memory_Face(library->library, reinterpret_cast<const FT_Byte*>(bytes->data()),
                               static_cast<FT_Long>(bytes->size()), 0, &ft) != 0)
            return fail();
        if (!FT_IS_SCALABLE(ft)) {
            FT_Done_Face(ft);
            return fail();
        }
        auto face = std::make_unique<Face>();
        face->cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
        // The hold keeps the library and bytes alive for as long as cairo keeps the face.
        auto* hold = new FtFaceHold{ft, library, bytes};
        if (cairo_font_face_set_user_data(face->cairo, &FT_FACE_KEY, hold, release_ft_face) !=
            CAIRO_STATUS_SUCCESS) {
            // Attaching failed, so the hook will never run; the hold and face are freed here
            // instead.
            delete hold;
            FT_Done_Face(ft);
            return fail();
        }

        // Read-only mode lets HarfBuzz use the same bytes; the extra heap shared_ptr keeps them
        // alive until the blob is destroyed.
        face->hb_blob =
            hb_blob_create_or_fail(bytes->data(), static_cast<unsigned>(bytes->size()),
                                   HB_MEMORY_MODE_READONLY, new Bytes(bytes), release_bytes);
        if (!face->hb_blob) return fail();
        face->hb_face = hb_face_create(face->hb_blob, 0);
        const unsigned upem = hb_face_get_upem(face->hb_face);
        // A face with no glyphs or zero units per em fails, which also keeps line_metrics from
        // dividing by zero.
        if (hb_face_get_glyph_count(face->hb_face) == 0 || upem == 0) return fail();
        face->hb_font = hb_font_create(face->hb_face);
        hb_ot_font_set_funcs(face->hb_font);
        // A scale equal to units per em makes every position come out in font units, as
        // FaceMetrics and ShapedGlyph expect.
        hb_font_set_scale(face->hb_font, static_cast<int>(upem), static_cast<int>(upem));

        hb_position_t ascender = 0, descender = 0, gap = 0;
        hb_ot_metrics_get_position(face->hb_font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
        hb_ot_metrics_get_position(face->hb_font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER,
                                   &descender);
        hb_ot_metrics_get_position(face->hb_font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &gap);
        face->metrics = FaceMetrics{static_cast<double>(upem), static_cast<double>(ascender),
                                    static_cast<double>(descender), static_cast<double>(gap)};
        result->faces_[i] = std::move(face);
    }
    return result;
}

FontFamily::~FontFamily() = default;

std::vector<ShapedGlyph> FontFamily::shape(std::string_view utf8, FaceKind kind) const {
    // load fills all four slots, so every FaceKind finds a face in a loaded family.
    const Face& face = *faces_[static_cast<std::size_t>(kind)];
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole string is both context and content, so clusters are byte offsets from its start.
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                       static_cast<int>(utf8.size()));
    // Direction, script and language are fixed, not guessed from the text.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_shape(face.hb_font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back(ShapedGlyph{
            info[i].codepoint, info[i].cluster, static_cast<double>(pos[i].x_advance),
            static_cast<double>(pos[i].x_offset), static_cast<double>(pos[i].y_offset)});
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

FaceMetrics FontFamily::metrics(FaceKind kind) const {
    return faces_[static_cast<std::size_t>(kind)]->metrics;
}

cairo_font_face_t* FontFamily::cairo_face(FaceKind kind) const {
    return faces_[static_cast<std::size_t>(kind)]->cairo;
}

bool holds_family(const std::filesystem::path& dir, std::string_view family) {
    // Loads the whole family and drops it again; any load failure gives false.
    return FontFamily::load(dir, family).has_value();
}

}  // namespace tvk310_exporter::exports::pdf::layout
