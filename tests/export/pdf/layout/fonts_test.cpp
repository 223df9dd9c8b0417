// The built report fonts through the layer's font family: names, metrics, coverage, failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include <sqlite3.h>

#include "export/pdf/layout/area.hpp"
#include "export/pdf/layout/fonts.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

using namespace layout;
namespace fs = std::filesystem;

// Every test here reads the faces from this one directory in the build tree; load() is given it
// together with the family name "LiterationSans", and each face file is named
// "LiterationSans-<face>.ttf".
const fs::path FONTS = fs::path(TVK_BINARY_DIR) / "resources/fonts";

std::shared_ptr<FontFamily> family() {
    // The static local loads the family only on the first call; every later call, from any test,
    // gets the same shared family.
    static auto loaded = FontFamily::load(FONTS, "LiterationSans");
    EXPECT_TRUE(loaded) << loaded.error().message;
    return *loaded;
}

// Runs the command through the shell and returns everything it wrote to stdout, read in 4096-byte
// chunks until fread returns 0. The result is empty if the pipe cannot be opened. The value of
// pclose is discarded, so a failing command shows up only as missing or short output.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(ReportFontsTest, EveryNameIsLiterationSans) {
    // fc-scan prints family|fullname|postscriptname. The checks require no "Liberation" anywhere,
    // a family and full name that begin with "LiterationSans", and a PostScript name
    // "LiterationSans-<face>" after a separator.
    for (auto face : FACE_NAMES) {
        const fs::path file = FONTS / ("LiterationSans-" + std::string(face) + ".ttf");
        const std::string names =
            run("fc-scan --format '%{family}|%{fullname}|%{postscriptname}' " + file.string());
        EXPECT_EQ(names.find("Liberation"), std::string::npos) << names;
        EXPECT_EQ(names.rfind("LiterationSans|LiterationSans", 0), 0u) << names;
        EXPECT_NE(names.find("|LiterationSans-" + std::string(face)), std::string::npos) << names;

        // Every name record, in whatever encoding, is free of the reserved name.
        FT_Library library;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        FT_Face ft;
        ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &ft), 0);
        const FT_UInt count = FT_Get_Sfnt_Name_Count(ft);
        // Requiring more than five name records keeps the loop below from passing on a face that
        // has almost no names.
        EXPECT_GT(count, 5u);
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName name;
            ASSERT_EQ(FT_Get_Sfnt_Name(ft, i, &name), 0);
            std::string narrow;
            // Name records of platforms 0 and 3 are UTF-16 big-endian, so taking every second byte
            // from index 1 keeps the low byte of each code unit, which is enough to spot ASCII
            // text. Records of any other platform are read byte by byte.
            const bool wide = name.platform_id == 0 || name.platform_id == 3;
            for (FT_UInt k = wide ? 1 : 0; k < name.string_len; k += wide ? 2 : 1)
                narrow += static_cast<char>(name.string[k]);
            EXPECT_EQ(narrow.find("Liberation"), std::string::npos)
                << face << " record " << name.name_id << ": " << narrow;
        }
        FT_Done_Face(ft);
        FT_Done_FreeType(library);
    }
    // The licence texts must be installed next to the fonts, one for each font source.
    EXPECT_TRUE(fs::exists(FONTS / "LICENSE-fonts-liberation2.txt"));
    EXPECT_TRUE(fs::exists(FONTS / "LICENSE-fonts-font-awesome.txt"));
}

TEST(ReportFontsTest, LineMetricsFromTheHheaTable) {
    const auto m = family()->metrics(FaceKind::Regular);
    // These are the hhea values of the regular face. One line is 1854 + 434 + 67 = 2355 font
    // units.
    EXPECT_EQ(m.units_per_em, 2048);
    EXPECT_EQ(m.ascender, 1854);
    EXPECT_EQ(m.descender, -434);
    EXPECT_EQ(m.line_gap, 67);
    Context context(family());
    const auto line = context.line_metrics(Style{});
    // line_metrics returns millimetres, so dividing by MM_PER_POINT gives points. For the default
    // 12 pt: 12 × 2355 / 2048 ≈ 13.80 pt.
    EXPECT_NEAR(line.height / MM_PER_POINT, 13.8, 0.005);
    // The ascent uses the ascender alone, without descender or gap: 12 × 1854 / 2048 ≈ 10.86 pt.
    EXPECT_NEAR(line.ascent / MM_PER_POINT, 12 * 1854.0 / 2048, 1e-9);
    // The line spacing multiplies the whole line, gap included: 2 × 8 × 2355 / 2048 ≈ 18.40 pt.
    EXPECT_NEAR(
        context.line_metrics(Style{}.with_font_size(8).with_line_spacing(2)).height / MM_PER_POINT,
        2 * 8 * 2355.0 / 2048, 1e-9);
}

TEST(ReportFontsTest, CheckBoxSquaresInEveryFace) {
    // Casting the integers 0 to 3 to FaceKind walks every face kind. A glyph index of 0 would mean
    // that face lacks the private-use check box code points.
    for (std::size_t f = 0; f < 4; ++f) {
        const auto glyphs = family()->shape("\uF046\uF096", static_cast<FaceKind>(f));
        ASSERT_EQ(glyphs.size(), 2u);
        for (const auto& g : glyphs) {
            EXPECT_NE(g.glyph, 0u) << "face " << f;
            EXPECT_GT(g.advance, 1000) << "face " << f;  // a square about as wide as its em
        }
    }
}

TEST(ReportFontsTest, MissingGlyphIsNotdefAndControlsHaveNoWidth) {
    Context context(family());
    // A character the face does not cover shapes to glyph 0 (.notdef), but it still has a positive
    // width, so it takes up space instead of vanishing.
    const auto cjk = context.shape("\u4E00", Style{});
    ASSERT_EQ(cjk.glyphs().size(), 1u);
    EXPECT_EQ(cjk.glyphs()[0].glyph, 0u);
    EXPECT_GT(cjk.width(), 0);

    // Shaping gives one glyph per byte here. The tab, CR and LF at indices 1, 3 and 4 get zero
    // advance and are not drawn, so the width equals that of "ab".
    const auto text = context.shape("a\tb\r\n", Style{});
    ASSERT_EQ(text.glyphs().size(), 5u);
    EXPECT_EQ(text.width(), context.shape("ab", Style{}).width());
    for (std::size_t i : {1u, 3u, 4u}) {
        EXPECT_EQ(text.glyphs()[i].advance, 0);
        EXPECT_FALSE(text.glyphs()[i].drawn);
    }
    // Cutting uses the advances of the whole shaped word.
    const auto word = context.shape("Springfield", Style{});
    // The tolerance allows the advances of the first six glyphs measured inside the whole word to
    // differ slightly from shaping "Spring" on its own.
    EXPECT_NEAR(word.prefix_width(6), context.shape("Spring", Style{}).width(), 0.05);
    // Both slices reuse the word's own advances, so cutting at glyph 6 of 11 loses no width.
    EXPECT_NEAR(word.slice(0, 6).width() + word.slice(6, 11).width(), word.width(), 1e-9);
}

TEST(ReportFontsTest, MissingOrBrokenFaceFailsToLoad) {
    // The process id in the directory name keeps parallel test processes apart. remove_all first
    // clears a directory left behind by an earlier run.
    const fs::path dir = fs::temp_directory_path() / ("tvk-fonts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Only three of the four faces are copied, so the family lacks BoldItalic and load must fail.
    for (auto face : {"Regular", "Bold", "Italic"})
        fs::copy_file(FONTS / ("LiterationSans-" + std::string(face) + ".ttf"),
                      dir / ("LiterationSans-" + std::string(face) + ".ttf"));
    auto missing = FontFamily::load(dir, "LiterationSans");
    ASSERT_FALSE(missing);
    // A missing face gives only the generic family message, with no face name in it.
    EXPECT_EQ(missing.error().message, "Failed to load font family");

    // A file that exists but is not a font fails in the same way as a missing one.
    std::ofstream(dir / "LiterationSans-BoldItalic.ttf") << "not a font";
    auto broken = FontFamily::load(dir, "LiterationSans");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message, "Failed to load font family");

    // Overwriting the broken file with the real face makes the same directory load. A directory
    // that does not exist fails.
    fs::copy_file(FONTS / "LiterationSans-BoldItalic.ttf", dir / "LiterationSans-BoldItalic.ttf",
                  fs::copy_options::overwrite_existing);
    EXPECT_TRUE(FontFamily::load(dir, "LiterationSans"));
    EXPECT_FALSE(FontFamily::load(dir / "absent", "LiterationSans"));
    fs::remove_all(dir);
}

// The characters of `text` that shape to glyph 0 in `face`.
std::set<std::string> uncovered(const std::string& text, FaceKind face) {
    // Collects the text of every character that shapes to glyph 0; the set removes repeats.
    std::set<std::string> out;
    const auto glyphs = family()->shape(text, face);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].glyph != 0) continue;
        // The cluster is the byte offset of the glyph's first byte in text. The loop below extends
        // it over UTF-8 continuation bytes (10xxxxxx), so "ß", stored as C3 9F, is taken as both
        // bytes.
        const std::size_t from = glyphs[i].cluster;
        std::size_t to = from + 1;
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
        out.insert(text.substr(from, to - from));
    }
    return out;
}

// Bytes of 0x80 and above are kept, so UTF-8 characters survive; only ASCII control bytes are
// removed.
std::string printable(std::string text) {
    // "\/" toggles small print in stored texts; control characters are never drawn.
    for (std::size_t at; (at = text.find("\\/")) != std::string::npos;) text.erase(at, 2);
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    return out;
}

TEST(ReportFontsTest, EveryTextOfBothDatabasesAndTheFixedTextsIsCovered) {
    // Texts the report prints apart from the databases, plus sample characters of each language
    // and the symbols used in measurements.
    std::vector<std::string> texts = {"TVK-310 Report",
                                      "Logo failed to load!",
                                      "________________________",
                                      "Failed to load font family",
                                      "Number of columns doesn't match!",
                                      "EN 60204-1",
                                      "EN 61439-1",
                                      "07.03.2024 14:05:09",
                                      "\uF046\uF096",
                                      "Prüfbericht Größe Maßnahme ÄÖÜ äöü ß",
                                      "Impedenza dell'anello Verifica è à ò ù ì",
                                      "Zkušební protokol říjen ěščřžýáíéůúňťď ĚŠČŘŽÝÁÍÉŮÚŇŤĎ",
                                      "µ Ω ° ± ≤ ≥ – — … € \" ' < > &"};
    std::size_t from_databases = 0;
    // Both databases come from the build directory and are opened read-only. Each one is read from
    // its Lang table through four language columns.
    for (const char* db : {"lang.db", "internal.db"}) {
        sqlite3* handle = nullptr;
        const std::string path = std::string(TVK_BINARY_DIR) + "/" + db;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
            << path;
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(handle, "SELECT ENG, GER, ITA, CZE FROM Lang", -1, &stmt, nullptr),
            SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c) {
                // sqlite3_column_text returns null for a NULL column, so missing translations are
                // skipped and not counted.
                if (const auto* t = sqlite3_column_text(stmt, c)) {
                    texts.push_back(printable(reinterpret_cast<const char*>(t)));
                    ++from_databases;
                }
            }
        }
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
    }
    // More than 400 texts must come from the databases, so an empty or wrong database cannot pass
    // with only the fixed texts.
    EXPECT_GT(from_databases, 400u);
    for (const auto& text : texts) {
        // Only the regular and bold faces are checked for coverage.
        for (auto face : {FaceKind::Regular, FaceKind::Bold}) {
            const auto missing = uncovered(text, face);
            // The streamed message is built only when the expectation fails, that is, only when
            // missing has a first element.
            EXPECT_TRUE(missing.empty()) << "\"" << text << "\" lacks " << *missing.begin();
        }
    }
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
