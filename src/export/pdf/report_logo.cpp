#include "export/pdf/report_logo.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "log/console.hpp"
#include "log/log.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::exports::pdf {

namespace {

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;

std::string utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::string take_message(GError* error, std::string_view otherwise) {
    std::string text = error != nullptr ? error->message : std::string(otherwise);
    if (error != nullptr) g_error_free(error);
    return text;
}

// What the loader's header told, and the size asked of it.
struct Prepared {
    int max_side = LOGO_DECODE_SIDE;
    int width = 0;
    int height = 0;
    bool refused = false;
};

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto& prepared = *static_cast<Prepared*>(data);
    prepared.width = width;
    prepared.height = height;
    if (static_cast<std::int64_t>(width) * height > MAX_LOGO_PIXELS) {
        // A size of nothing makes every loader stop before it allocates the pixels.
        prepared.refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    const int side = std::max(width, height);
    if (side <= prepared.max_side) return;
    const double factor = static_cast<double>(prepared.max_side) / side;
    gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(std::lround(width * factor))),
                               std::max(1, static_cast<int>(std::lround(height * factor))));
}

}  // namespace

std::expected<PixbufPtr, std::string> decode_image(const std::filesystem::path& path,
                                                   int max_side) {
    gchar* data = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(utf8(path).c_str(), &data, &length, &error))
        return std::unexpected(take_message(error, "The file cannot be read"));

    // No type given: the loader picks the format from the first bytes.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    Prepared prepared;
    prepared.max_side = std::max(1, max_side);
    g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), &prepared);
    const bool written =
        gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(data), length, &error);
    g_free(data);
    // Closed in every case: the loader insists, and only closing reports a truncated file.
    GError* close_error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &close_error : nullptr);
    std::expected<PixbufPtr, std::string> result;
    if (prepared.refused) {
        if (error != nullptr) g_error_free(error);
        if (close_error != nullptr) g_error_free(close_error);
        result = std::unexpected(fmt::format("The image is {} x {} pixels, more than {} megapixels",
                                             prepared.width, prepared.height,
                                             MAX_LOGO_PIXELS / 1'000'000));
    } else if (!written) {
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

namespace {

exports::pdf::layout::RgbImage white_logo() {
    exports::pdf::layout::RgbImage white;
    white.width = white.height = LOGO_SIZE;
    white.rgb.assign(static_cast<std::size_t>(LOGO_SIZE) * LOGO_SIZE * 3, 255);
    return white;
}

// The logo printed from a file, and what the file was when it was decoded: a file replaced by
// another program shows in its size or its time.
struct KeptLogo {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    exports::pdf::layout::RgbImage logo;
};

struct Kept {
    std::mutex mutex;
    std::optional<KeptLogo> logo;
};

Kept& kept() {
    static Kept value;
    return value;
}

std::atomic<std::size_t> decodes{0};

// Size and time of the file at `path`, or nothing when it cannot be looked at.
std::optional<std::pair<std::uintmax_t, std::filesystem::file_time_type>> stamp_of(
    const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return std::pair{size, time};
}

}  // namespace

namespace detail {

exports::pdf::layout::RgbImage logo_of(const GdkPixbuf* image) {
    PixbufPtr canvas = square_canvas(image);
    if (!canvas) {
        const int side = std::max(gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image));
        fallback_logo(fmt::format("Cannot allocate a canvas of {0} x {0} pixels", side));
        return {};
    }
    PixbufPtr scaled(
        gdk_pixbuf_scale_simple(canvas.get(), LOGO_SIZE, LOGO_SIZE, GDK_INTERP_BILINEAR));
    if (!scaled) return {};
    return to_rgb_image(scaled.get());
}

std::size_t logo_decodes() { return decodes.load(); }

}  // namespace detail

void keep_logo(const std::filesystem::path& path, const GdkPixbuf* image) {
    auto logo = detail::logo_of(image);
    const auto stamp = stamp_of(path);
    std::lock_guard lock(kept().mutex);
    kept().logo.reset();
    if (!stamp || logo.rgb.empty()) return;
    kept().logo = KeptLogo{path, stamp->first, stamp->second, std::move(logo)};
}

exports::pdf::layout::RgbImage load_logo(const std::filesystem::path& path) {
    log::print_out("Loading logo from {}", text::debug_quoted(utf8(path)));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        // No logo was ever chosen: the usual case, not a failure.
        logger()->info("No logo set for the report!");
        return white_logo();
    }
    const auto stamp = stamp_of(path);
    {
        std::lock_guard lock(kept().mutex);
        const auto& logo = kept().logo;
        if (stamp && logo && logo->path == path && logo->size == stamp->first &&
            logo->time == stamp->second)
            return logo->logo;
    }
    ++decodes;
    auto decoded = decode_image(path);
    if (!decoded) {
        // Not kept: the next export tries the file again and says again why it cannot.
        PixbufPtr white = fallback_logo(decoded.error());
        auto logo = white ? detail::to_rgb_image(white.get()) : white_logo();
        return logo;
    }
    auto logo = detail::logo_of(decoded->get());
    // Not even the white stand-in could be allocated: white all the same.
    if (logo.rgb.empty()) return white_logo();
    if (stamp) {
        std::lock_guard lock(kept().mutex);
        kept().logo = KeptLogo{path, stamp->first, stamp->second, logo};
    }
    return logo;
}

}  // namespace tvk310_exporter::exports::pdf
