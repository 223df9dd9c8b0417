// The report logo: the canvas step pixel by pixel on synthetic images, the scaled result of real
// files, and the white stand-in with its events.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/pdf/report_logo.hpp"
#include "lang/lang_fixture.hpp"
#include "support/capture_sink.hpp"
#include "support/stated_size.hpp"

namespace tvk310_exporter::exports::pdf {
namespace {

namespace fs = std::filesystem;
using lang::test::TempDir;

constexpr const char* TARGET = "tvk310_exporter::headers::client_header";

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

constexpr Rgb WHITE{255, 255, 255};

// A pattern that differs from pixel to pixel and is never white.
Rgb pattern(int x, int y) { return {x % 250, y % 250, (x * 7 + y * 3) % 250}; }

PixbufPtr image_of(int width, int height, bool alpha = false) {
    PixbufPtr image(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height));
    const int channels = gdk_pixbuf_get_n_channels(image.get());
    const int stride = gdk_pixbuf_get_rowstride(image.get());
    guint8* pixels = gdk_pixbuf_get_pixels(image.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            guint8* p = pixels + y * stride + x * channels;
            const Rgb c = pattern(x, y);
            p[0] = static_cast<guint8>(c.r), p[1] = static_cast<guint8>(c.g),
            p[2] = static_cast<guint8>(c.b);
            if (alpha)
                p[3] = static_cast<guint8>((x + y) % 2 == 0 ? 0 : 128);  // transparent and half
        }
    return image;
}

Rgb at(const GdkPixbuf* image, int x, int y) {
    const guint8* p = gdk_pixbuf_read_pixels(image) + y * gdk_pixbuf_get_rowstride(image) +
                      x * gdk_pixbuf_get_n_channels(image);
    return {p[0], p[1], p[2]};
}

Rgb at(const exports::pdf::layout::RgbImage& image, int x, int y) {
    const auto* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

TEST(LogoCanvas, CentresTheImageOnAWhiteSquareAtTheRoundedDownOffset) {
    struct Case {
        int width, height;
        int dx, dy;  // where the image lands
    } cases[] = {
        {100, 200, 50, 0},                   // columns 50 to 149
        {300, 100, 0, 100},                  // rows 100 to 199
        {101, 200, 49, 0},                   // (200 - 101) / 2 rounded down
        {200, 99, 0, 50},   {64, 64, 0, 0},  // a square fills the canvas
        {1, 3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const auto image = image_of(c.width, c.height);
        const auto canvas = detail::square_canvas(image.get());
        ASSERT_TRUE(canvas);
        const int side = std::max(c.width, c.height);
        ASSERT_EQ(gdk_pixbuf_get_width(canvas.get()), side);
        ASSERT_EQ(gdk_pixbuf_get_height(canvas.get()), side);
        EXPECT_EQ(gdk_pixbuf_get_n_channels(canvas.get()), 3);
        EXPECT_FALSE(gdk_pixbuf_get_has_alpha(canvas.get()));
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool inside =
                    x >= c.dx && x < c.dx + c.width && y >= c.dy && y < c.dy + c.height;
                const Rgb expected = inside ? pattern(x - c.dx, y - c.dy) : WHITE;
                if (at(canvas.get(), x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << at(canvas.get(), x, y) << ", not " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(LogoCanvas, TransparentPixelsKeepTheirColourWithoutBlending) {
    const auto image = image_of(4, 2, true);
    const auto canvas = detail::square_canvas(image.get());
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(gdk_pixbuf_get_has_alpha(canvas.get()));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(at(canvas.get(), x, 0), WHITE);
        EXPECT_EQ(at(canvas.get(), x, 1), pattern(x, 0));  // alpha 0 or 128: the colour as it is
        EXPECT_EQ(at(canvas.get(), x, 2), pattern(x, 1));
        EXPECT_EQ(at(canvas.get(), x, 3), WHITE);
    }
}

class ReportLogo : public ::testing::Test {
  protected:
    fs::path save(const PixbufPtr& image, const std::string& name, const char* type) {
        const auto path = dir.path() / name;
        GError* error = nullptr;
        const bool saved = std::string(type) == "jpeg"
                               ? gdk_pixbuf_save(image.get(), path.c_str(), type, &error, "quality",
                                                 "100", nullptr)
                               : gdk_pixbuf_save(image.get(), path.c_str(), type, &error, nullptr);
        EXPECT_TRUE(saved) << (error ? error->message : "");
        if (error) g_error_free(error);
        return path;
    }
    void expect_white(const exports::pdf::layout::RgbImage& logo) {
        ASSERT_EQ(logo.width, LOGO_SIZE);
        ASSERT_EQ(logo.height, LOGO_SIZE);
        ASSERT_EQ(logo.rgb.size(), 256u * 256u * 3u);
        EXPECT_EQ(std::count(logo.rgb.begin(), logo.rgb.end(), 255),
                  static_cast<long>(logo.rgb.size()));
    }
    std::vector<std::string> errors() { return capture->messages(TARGET, spdlog::level::err); }
    // The report gets the white square for `path`, and the log says why with `reason`.
    void expect_refused_as_white(const fs::path& path, const std::string& reason) {
        capture->clear();
        ::testing::internal::CaptureStdout();
        expect_white(load_logo(path));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(errors(), (std::vector<std::string>{"Failed to load logo: " + reason,
                                                      "No logo set for the report!"}));
    }
    std::vector<std::string> infos() { return capture->messages(TARGET, spdlog::level::info); }

    TempDir dir;
    test::ScopedCapture capture;
};

TEST_F(ReportLogo, AJpegBecomes256SquareRgbWithWhiteSides) {
    // A uniform colour survives JPEG well enough to be recognised inside the image.
    PixbufPtr tall(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 100, 200));
    gdk_pixbuf_fill(tall.get(), 0x2060C0FFu);
    const auto path = save(tall, "logo.jpg", "jpeg");

    ::testing::internal::CaptureStdout();
    const auto logo = load_logo(path);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Loading logo from \"" + path.string() + "\"\n");

    ASSERT_EQ(logo.width, 256);
    ASSERT_EQ(logo.height, 256);
    ASSERT_EQ(logo.rgb.size(), 256u * 256u * 3u);
    // The image covers canvas columns 50 to 149 of 200, so scaled about 64 to 191.
    for (int y : {0, 128, 255}) {
        EXPECT_EQ(at(logo, 0, y), WHITE);
        EXPECT_EQ(at(logo, 60, y), WHITE);
        EXPECT_EQ(at(logo, 196, y), WHITE);
        EXPECT_EQ(at(logo, 255, y), WHITE);
        const Rgb inside = at(logo, 128, y);
        EXPECT_NEAR(inside.r, 0x20, 6);
        EXPECT_NEAR(inside.g, 0x60, 6);
        EXPECT_NEAR(inside.b, 0xC0, 6);
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ReportLogo, TheContentNamesTheFormatWhateverTheName) {
    const auto image = image_of(30, 30, true);
    const auto png = save(image, "logo.png", "png");
    fs::copy_file(png, dir.path() / "logo.jpg");
    fs::copy_file(png, dir.path() / "no_extension");
    for (const auto& path : {png, dir.path() / "logo.jpg", dir.path() / "no_extension"}) {
        SCOPED_TRACE(path.string());
        capture->clear();
        ::testing::internal::CaptureStdout();
        const auto logo = load_logo(path);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(at(logo, 0, 0), pattern(0, 0));  // decoded, alpha dropped, scaled up
        EXPECT_TRUE(errors().empty());
        EXPECT_TRUE(infos().empty());
    }
}

TEST_F(ReportLogo, NoLogoFileIsTheUsualCaseWhiteWithOneInfoLine) {
    ::testing::internal::CaptureStdout();
    expect_white(load_logo(dir.path() / "logo.jpg"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Loading logo from \"" + (dir.path() / "logo.jpg").string() + "\"\n");
    EXPECT_EQ(infos(), std::vector<std::string>{"No logo set for the report!"});
    EXPECT_TRUE(errors().empty());
}

TEST_F(ReportLogo, WhatCannotBeDecodedGivesWhiteAndBothErrors) {
    std::ofstream(dir.path() / "logo.jpg") << "this is no image\n";
    std::ofstream(dir.path() / "empty.jpg");
    // A JPEG cut short after its header.
    PixbufPtr solid(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 64));
    gdk_pixbuf_fill(solid.get(), 0x2060C0FFu);
    const auto whole = save(solid, "whole.jpg", "jpeg");
    fs::copy_file(whole, dir.path() / "cut.jpg");
    fs::resize_file(dir.path() / "cut.jpg", 200);
    fs::create_directory(dir.path() / "folder.jpg");
    struct Case {
        fs::path path;
    } cases[] = {
        {dir.path() / "logo.jpg"},
        {dir.path() / "empty.jpg"},
        {dir.path() / "cut.jpg"},
        {dir.path() / "folder.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        capture->clear();
        ::testing::internal::CaptureStdout();
        expect_white(load_logo(c.path));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Loading logo from \"" + c.path.string() + "\"\n");
        const auto events = errors();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].rfind("Failed to load logo: ", 0), 0u) << events[0];
        EXPECT_GT(events[0].size(), std::string("Failed to load logo: ").size());
        EXPECT_EQ(events[1], "No logo set for the report!");
        EXPECT_TRUE(infos().empty());
        EXPECT_FALSE(decode_logo(c.path).has_value());
    }
}

// A folder opens as a file and fails only when it is read: the system's reason is kept, since it
// is what tells a folder from a failing disk.
TEST_F(ReportLogo, AFileThatOpensButCannotBeReadKeepsTheSystemsReason) {
    const auto folder = dir.path() / "folder.jpg";
    fs::create_directory(folder);
    const auto decoded = decode_logo(folder);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().message,
              "Failed to read from file \u201c" + folder.string() + "\u201d: Is a directory");
}

// What the report printed before decoding at scale: every pixel decoded, the canvas of the
// larger side, scaled to 256.
exports::pdf::layout::RgbImage printed_from_every_pixel(const fs::path& path) {
    PixbufPtr image(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
    EXPECT_TRUE(image);
    if (!image) return {};
    const auto canvas = detail::square_canvas(image.get());
    PixbufPtr scaled(
        gdk_pixbuf_scale_simple(canvas.get(), LOGO_SIZE, LOGO_SIZE, GDK_INTERP_BILINEAR));
    return detail::to_rgb_image(scaled.get());
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(ReportLogo, ALargeImageIsDecodedAtTheSizeTheReportNeeds) {
    struct Case {
        int width, height;
        const char* type;
        int max_side;
        int decoded_width, decoded_height;
    } cases[] = {
        {1024, 700, "png", LOGO_DECODE_SIDE, 1024, 700},  // up to the side: every pixel
        {1025, 10, "png", LOGO_DECODE_SIDE, 1024, 10},
        {3000, 2000, "jpeg", LOGO_DECODE_SIDE, 1024, 683},
        {700, 3000, "png", LOGO_DECODE_SIDE, 239, 1024},
        {3000, 2000, "jpeg", 300, 300, 200},  // the preview's size
        {20, 10, "jpeg", 300, 20, 10},        // never scaled up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << " " << c.type << " at most " << c.max_side);
        const auto path = save(image_of(c.width, c.height), "image", c.type);
        const auto decoded = decode_logo(path, c.max_side);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
        EXPECT_EQ(gdk_pixbuf_get_width(decoded->get()), c.decoded_width);
        EXPECT_EQ(gdk_pixbuf_get_height(decoded->get()), c.decoded_height);
    }
}

// A logo of normal size prints exactly as it did; a large photograph prints as near to its
// every-pixel form as the eye can tell.
TEST_F(ReportLogo, TheDecodeAtScaleKeepsWhatIsPrinted) {
    const auto normal = save(image_of(1024, 700), "normal.png", "png");
    const auto small_jpeg = save(image_of(300, 100), "small.jpg", "jpeg");
    for (const auto& path : {normal, small_jpeg}) {
        SCOPED_TRACE(path.string());
        ::testing::internal::CaptureStdout();
        const auto logo = load_logo(path);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(logo.rgb, printed_from_every_pixel(path).rgb);
    }
    // Smooth colours, as a photograph has them.
    PixbufPtr photo(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4000, 3000));
    guint8* pixels = gdk_pixbuf_get_pixels(photo.get());
    const int stride = gdk_pixbuf_get_rowstride(photo.get());
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x) {
            guint8* p = pixels + y * stride + x * 3;
            p[0] = static_cast<guint8>(x * 255 / 3999), p[1] = static_cast<guint8>(y * 255 / 2999),
            p[2] = static_cast<guint8>(((x / 400 + y / 300) % 2) * 200);
        }
    const auto large = save(photo, "photo.jpg", "jpeg");
    ::testing::internal::CaptureStdout();
    const auto logo = load_logo(large);
    ::testing::internal::GetCapturedStdout();
    const auto full = printed_from_every_pixel(large);
    ASSERT_EQ(logo.rgb.size(), full.rgb.size());
    long total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < logo.rgb.size(); ++i) {
        const int d = std::abs(int(logo.rgb[i]) - int(full.rgb[i]));
        total += d;
        worst = std::max(worst, d);
    }
    EXPECT_LT(double(total) / logo.rgb.size(), 1.0);
    EXPECT_LT(worst, 64);  // only at the squares' edges
}

TEST_F(ReportLogo, AnImageStatedAbove100MegapixelsIsRefusedBeforeItIsDecoded) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // empty: not refused for its size
    } cases[] = {
        {"wide.png", test::png_header(16000, 16000),
         "The image is 16000 x 16000 pixels, more than 100 megapixels"},
        {"long.png", test::png_header(100'000, 1'001),
         "The image is 100000 x 1001 pixels, more than 100 megapixels"},
        {"photo.jpg", test::jpeg_stating(12000, 9000),
         "The image is 12000 x 9000 pixels, more than 100 megapixels"},
        {"exactly.jpg", test::jpeg_stating(10000, 10000), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / c.name;
        put(path, c.bytes);
        const auto decoded = decode_logo(path);
        if (*c.reason == '\0') {
            if (!decoded) {
                EXPECT_EQ(decoded.error().message.find("megapixels"), std::string::npos);
            }
            continue;
        }
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, c.reason);
        expect_refused_as_white(path, c.reason);
    }
}

// A file larger than any logo is refused by its size alone: a JPEG followed by zeros decodes,
// but is not read at all (a terabyte could not be read in the time the test has).
TEST_F(ReportLogo, AFileAbove64MiBIsRefusedBeforeItIsRead) {
    const std::string jpeg = test::jpeg_stating(16, 16);
    struct Case {
        const char* name;
        std::uintmax_t size;
        const char* reason;  // empty: not refused for its size
    } cases[] = {
        {"padded.jpg", (std::uintmax_t{64} << 20) + (1u << 20),
         "The file is 68157440 bytes, more than 64 MiB"},
        {"terabyte.jpg", std::uintmax_t{1} << 40,
         "The file is 1099511627776 bytes, more than 64 MiB"},
        {"exactly.jpg", std::uintmax_t{64} << 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / c.name;
        put(path, jpeg);
        fs::resize_file(path, c.size);  // sparse: no disk is spent on the zeros
        const auto decoded = decode_logo(path);
        if (*c.reason == '\0') {
            EXPECT_TRUE(decoded.has_value()) << decoded.error().message;
            continue;
        }
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, c.reason);
        expect_refused_as_white(path, c.reason);
    }
}

// The bytes of a file decode as the file does, with its refusals: what the report preferences
// store is what they decoded.
TEST_F(ReportLogo, TheBytesOfAFileDecodeAsTheFileDoes) {
    const auto bytes_of = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"wide.png", test::png_header(16000, 16000)},
        {"stated.xpm", test::header_stating("xpm", 12000, 9000)},
        {"stated.xbm", test::header_stating("xbm", 12000, 9000)},
        {"notes.jpg", "this is no image\n"},
        {"empty.jpg", ""},
        {"photo.jpg", bytes_of(save(image_of(3000, 2000), "photo", "jpeg"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / c.name;
        put(path, c.bytes);
        const auto from_file = decode_logo(path);
        const auto from_bytes = decode_logo_bytes(c.bytes);
        ASSERT_EQ(from_bytes.has_value(), from_file.has_value());
        if (!from_file) {
            EXPECT_EQ(from_bytes.error().message, from_file.error().message);
            EXPECT_EQ(from_bytes.error().refusal, from_file.error().refusal);
            continue;
        }
        EXPECT_EQ(detail::to_rgb_image(from_bytes->get()).rgb,
                  detail::to_rgb_image(from_file->get()).rgb);
    }
}

// Every format the loaders know states its size in a header; a picture stated above 100
// megapixels is refused from that header alone, so a header with no pixels after it gets the
// size refusal, never a decoder's complaint about the missing data.
TEST_F(ReportLogo, EveryFormatsHeaderRefusesAnOversizedPictureWithoutDecodingIt) {
    const auto known = [] {
        std::vector<std::string> names;
        GSList* formats = gdk_pixbuf_get_formats();
        for (GSList* f = formats; f != nullptr; f = f->next) {
            // The name is handed over: ours to free.
            gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(f->data));
            names.emplace_back(name);
            g_free(name);
        }
        g_slist_free(formats);
        return names;
    }();
    const char* reason = "The image is 12000 x 9000 pixels, more than 100 megapixels";
    struct Case {
        const char* format;  // the loader's name
        std::string bytes;
    } cases[] = {
        {"png", test::png_header(12000, 9000)},
        {"jpeg", test::jpeg_stating(12000, 9000)},
        {"gif", test::header_stating("gif", 12000, 9000)},
        {"bmp", test::header_stating("bmp", 12000, 9000)},
        {"pnm", test::header_stating("pnm", 12000, 9000)},
        {"tga", test::header_stating("tga", 12000, 9000)},
        {"tiff", test::header_stating("tiff", 12000, 9000)},
        {"xpm", test::header_stating("xpm", 12000, 9000)},
        {"xbm", test::header_stating("xbm", 12000, 9000)},
        {"svg", test::header_stating("svg", 12000, 9000)},
    };
    int tried = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        if (std::find(known.begin(), known.end(), c.format) == known.end()) continue;
        ++tried;
        const auto path = dir.path() / (std::string("stated.") + c.format);
        put(path, c.bytes);
        const auto decoded = decode_logo(path);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().message, reason);
    }
    EXPECT_GE(tried, 8);  // png, jpeg and the loaders every build has
}

// The logo is decoded once for the run; a changed file, or one the report preferences hand
// over, is what the next report prints.
TEST_F(ReportLogo, TheLogoIsKeptForTheRunUntilItsFileChanges) {
    const auto path = dir.path() / "logo.jpg";
    const auto load = [&] {
        ::testing::internal::CaptureStdout();
        auto logo = load_logo(path);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Loading logo from \"" + path.string() + "\"\n");
        return logo;
    };
    fs::copy_file(save(image_of(40, 40), "first.png", "png"), path);
    const auto first = printed_from_every_pixel(path);
    auto decodes = detail::logo_decodes();
    EXPECT_EQ(load().rgb, first.rgb);
    EXPECT_EQ(load().rgb, first.rgb);
    EXPECT_EQ(detail::logo_decodes(), decodes + 1);

    // Replaced behind the program's back: another size.
    PixbufPtr green(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 50, 50));
    gdk_pixbuf_fill(green.get(), 0x20A040FFu);
    fs::copy_file(save(green, "green.png", "png"), path, fs::copy_options::overwrite_existing);
    EXPECT_EQ(load().rgb, printed_from_every_pixel(path).rgb);
    EXPECT_EQ(detail::logo_decodes(), decodes + 2);

    // Handed over by OK: printed without decoding, even when the new file has the old one's
    // size and time.
    const auto time = fs::last_write_time(path);
    PixbufPtr blue(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 50, 50));
    gdk_pixbuf_fill(blue.get(), 0x2040A0FFu);
    const auto blue_file = save(blue, "blue.png", "png");
    ASSERT_EQ(fs::file_size(blue_file), fs::file_size(path));
    fs::copy_file(blue_file, path, fs::copy_options::overwrite_existing);
    fs::last_write_time(path, time);
    keep_logo(path, blue.get());
    EXPECT_EQ(load().rgb, detail::logo_of(blue.get()).rgb);
    EXPECT_EQ(at(load(), 128, 128), (Rgb{0x20, 0x40, 0xA0}));
    EXPECT_EQ(detail::logo_decodes(), decodes + 2);

    // What cannot be decoded is not kept: every report says again why.
    put(path, "this is no image\n");
    decodes = detail::logo_decodes();
    for (int i = 0; i < 2; ++i) {
        capture->clear();
        expect_white(load());
        EXPECT_EQ(errors().size(), 2u);
    }
    EXPECT_EQ(detail::logo_decodes(), decodes + 2);
}

TEST_F(ReportLogo, ThePathIsPrintedInItsDebugForm) {
    const auto path = dir.path() / "a \"quoted\" \\ name.jpg";
    ::testing::internal::CaptureStdout();
    load_logo(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Loading logo from \"" + dir.path().string() + "/a \\\"quoted\\\" \\\\ name.jpg\"\n");
}

}  // namespace
}  // namespace tvk310_exporter::exports::pdf
