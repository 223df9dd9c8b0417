#include "export/pdf/report_logo.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "log/console.hpp"
#include "log/log.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::exports::pdf {

namespace {

constexpr auto& logger = log::of<"tvk310_exporter::headers::client_header">;

std::string utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::string take_message(GError* error, std::string_view otherwise) {
    std::string text = error != nullptr ? error->message : std::string(otherwise);
    if (error != nullptr) g_error_free(error);
    return text;
}

}  // namespace

std::expected<PixbufPtr, std::string> decode_image(const std::filesystem::path& path) {
    gchar* data = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(utf8(path).c_str(), &data, &length, &error))
        return std::unexpected(take_message(error, "The file cannot be read"));

    // No type given: the loader picks the format from the first bytes.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(data), length, &error);
    g_free(data);
    // Closed in every case: the loader insists, and only closing reports a truncated file.
    GError* close_error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &close_error : nullptr);
    std::expected<PixbufPtr, std::string> result;
    if (!written) {
        result = std::unexpected(take_message(error, "The image cannot be decoded"));
    } else if (!closed) {
        result = std::unexpected(take_message(close_error, "The image cannot be decoded"));
    } else if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader); pixbuf == nullptr) {
        result = std::unexpected(std::string("The file holds no image"));
    } else {
        result = PixbufPtr(static_cast<GdkPixbuf*>(g_object_ref(pixbuf)));
    }
    g_object_unref(loader);
    return result;
}

namespace detail {

namespace {
// The red, green and blue of every pixel of `image` into `to` (rows `to_stride` bytes apart),
// starting at pixel (dx, dy).
void copy_rgb(const GdkPixbuf* image, guint8* to, std::size_t to_stride, int dx, int dy) {
    const int width = gdk_pixbuf_get_width(image);
    const int height = gdk_pixbuf_get_height(image);
    const int channels = gdk_pixbuf_get_n_channels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const guint8* from = gdk_pixbuf_read_pixels(image);
    for (int y = 0; y < height; ++y) {
        const guint8* in = from + static_cast<std::size_t>(y) * stride;
        guint8* out =
            to + static_cast<std::size_t>(y + dy) * to_stride + static_cast<std::size_t>(dx) * 3;
        for (int x = 0; x < width; ++x, in += channels, out += 3) std::memcpy(out, in, 3);
    }
}
}  // namespace

PixbufPtr square_canvas(const GdkPixbuf* image) {
    const int width = gdk_pixbuf_get_width(image);
    const int height = gdk_pixbuf_get_height(image);
    const int side = std::max(width, height);
    PixbufPtr canvas(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, side, side));
    if (!canvas) return canvas;
    gdk_pixbuf_fill(canvas.get(), 0xFFFFFFFFu);
    const int dx = width > height ? 0 : (height - width) / 2;
    const int dy = width > height ? (width - height) / 2 : 0;
    copy_rgb(image, gdk_pixbuf_get_pixels(canvas.get()), gdk_pixbuf_get_rowstride(canvas.get()), dx,
             dy);
    return canvas;
}

exports::pdf::layout::RgbImage to_rgb_image(const GdkPixbuf* image) {
    exports::pdf::layout::RgbImage out;
    out.width = gdk_pixbuf_get_width(image);
    out.height = gdk_pixbuf_get_height(image);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    copy_rgb(image, out.rgb.data(), static_cast<std::size_t>(out.width) * 3, 0, 0);
    return out;
}

}  // namespace detail

namespace {
PixbufPtr white_square() {
    PixbufPtr white(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, LOGO_SIZE, LOGO_SIZE));
    if (white) gdk_pixbuf_fill(white.get(), 0xFFFFFFFFu);
    return white;
}
}  // namespace

PixbufPtr fallback_logo(std::string_view error) {
    logger()->error("Failed to load logo: {}", error);
    logger()->error("No logo set for the report!");
    return white_square();
}

exports::pdf::layout::RgbImage load_logo(const std::filesystem::path& path) {
    log::print_out("Loading logo from {}", text::debug_quoted(utf8(path)));
    PixbufPtr image;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        // No logo was ever chosen: the usual case, not a failure.
        logger()->info("No logo set for the report!");
        image = white_square();
    } else {
        auto decoded = decode_image(path);
        image = decoded ? std::move(*decoded) : fallback_logo(decoded.error());
    }
    PixbufPtr canvas = image ? detail::square_canvas(image.get()) : nullptr;
    if (image && !canvas) {
        const int side =
            std::max(gdk_pixbuf_get_width(image.get()), gdk_pixbuf_get_height(image.get()));
        canvas = fallback_logo(fmt::format("Cannot allocate a canvas of {0} x {0} pixels", side));
    }
    PixbufPtr scaled;
    if (canvas)
        scaled.reset(
            gdk_pixbuf_scale_simple(canvas.get(), LOGO_SIZE, LOGO_SIZE, GDK_INTERP_BILINEAR));
    if (!scaled) {
        // Not even the white stand-in could be allocated: white all the same.
        exports::pdf::layout::RgbImage white;
        white.width = white.height = LOGO_SIZE;
        white.rgb.assign(static_cast<std::size_t>(LOGO_SIZE) * LOGO_SIZE * 3, 255);
        return white;
    }
    return detail::to_rgb_image(scaled.get());
}

}  // namespace tvk310_exporter::exports::pdf
