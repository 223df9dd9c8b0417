// The report logo: the canvas step pixel by pixel on synthetic images, the scaled result of real
// files, and the black stand-in with its two error events.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "export/pdf/report_logo.hpp"
#include "lang/lang_fixture.hpp"
#include "support/capture_sink.hpp"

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
    void expect_black(const exports::pdf::layout::RgbImage& logo) {
        ASSERT_EQ(logo.width, LOGO_SIZE);
        ASSERT_EQ(logo.height, LOGO_SIZE);
        ASSERT_EQ(logo.rgb.size(), 256u * 256u * 3u);
        EXPECT_EQ(std::count(logo.rgb.begin(), logo.rgb.end(), 0),
                  static_cast<long>(logo.rgb.size()));
    }
    std::vector<std::string> errors() { return capture->messages(TARGET, spdlog::level::err); }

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

TEST_F(ReportLogo, TheExtensionNamesTheFormat) {
    const auto image = image_of(30, 30, true);
    const auto png = save(image, "logo.png", "png");
    const auto logo = load_logo(png);
    EXPECT_EQ(at(logo, 0, 0), pattern(0, 0));  // decoded, alpha dropped, scaled up
    EXPECT_TRUE(errors().empty());

    // The same PNG bytes under a JPEG name go to the JPEG decoder, which refuses them.
    fs::copy_file(png, dir.path() / "logo.jpg");
    ::testing::internal::CaptureStdout();
    expect_black(load_logo(dir.path() / "logo.jpg"));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("JPEG"), std::string::npos) << errors()[0];
}

TEST_F(ReportLogo, WhatCannotBeDecodedGivesBlackAndBothErrors) {
    std::ofstream(dir.path() / "logo.jpg") << "this is no image\n";
    std::ofstream(dir.path() / "empty.jpg");
    std::ofstream(dir.path() / "logo.xyz") << "x";
    struct Case {
        fs::path path;
        std::string error_part;
    } cases[] = {
        {dir.path() / "missing.jpg", "No such file or directory"},
        {dir.path() / "logo.jpg", "JPEG"},
        {dir.path() / "empty.jpg", "JPEG"},
        {dir.path() / "logo.xyz", "names no image format"},
        {dir.path() / "no_extension", "has no extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        capture->clear();
        ::testing::internal::CaptureStdout();
        expect_black(load_logo(c.path));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Loading logo from \"" + c.path.string() + "\"\n");
        const auto events = errors();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].rfind("Failed to load logo: ", 0), 0u) << events[0];
        EXPECT_GT(events[0].size(), std::string("Failed to load logo: ").size());
        EXPECT_NE(events[0].find(c.error_part), std::string::npos) << events[0];
        EXPECT_EQ(events[1], "No logo set for the report!");
    }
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
