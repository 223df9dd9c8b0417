#include "export/pdf/report_logo.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <glib/gstdio.h>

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

bool too_many_pixels(int width, int height) {
    return static_cast<std::int64_t>(width) * height > MAX_LOGO_PIXELS;
}

std::string too_many_pixels_text(int width, int height) {
    return fmt::format("The image is {} x {} pixels, more than {} megapixels", width, height,
                       MAX_LOGO_PIXELS / 1'000'000);
}

// The size decode_logo asks of the loader: the larger side brought down to `max_side`.
std::pair<int, int> fitted_size(int width, int height, int max_side) {
    const int side = std::max(width, height);
    if (side <= max_side) return {width, height};
    const double factor = static_cast<double>(max_side) / side;
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto& prepared = *static_cast<Prepared*>(data);
    prepared.width = width;
    prepared.height = height;
    if (too_many_pixels(width, height)) {
        // A size of nothing makes every loader stop before it allocates the pixels.
        prepared.refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    if (std::max(width, height) <= prepared.max_side) return;
    const auto [w, h] = fitted_size(width, height, prepared.max_side);
    gdk_pixbuf_loader_set_size(loader, w, h);
}

// As many first bytes as a header needs.
constexpr std::size_t HEAD = 4096;

std::string head_of(const std::filesystem::path& path) {
    std::string head(HEAD, '\0');
    FILE* file = g_fopen(utf8(path).c_str(), "rb");
    if (file == nullptr) return {};
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

// The number after `at` in `text`, skipping blanks; nothing when there is none.
std::optional<long long> number_at(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    long long value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 12; ++at, ++digits)
        value = value * 10 + (text[at] - '0');
    if (digits == 0) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> sides(std::optional<long long> width,
                                         std::optional<long long> height) {
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    // Past what an int holds is past the limit too.
    constexpr long long most = std::numeric_limits<int>::max();
    return std::pair{static_cast<int>(std::min(*width, most)),
                     static_cast<int>(std::min(*height, most))};
}

// XPM: the first string of the array is "<width> <height> <colours> <characters per pixel>".
std::optional<std::pair<int, int>> xpm_size(std::string_view head) {
    const auto open = head.find('{');
    if (open == std::string_view::npos) return std::nullopt;
    const auto quote = head.find('"', open);
    if (quote == std::string_view::npos) return std::nullopt;
    const auto width = number_at(head, quote + 1);
    if (!width) return std::nullopt;
    std::size_t after = quote + 1;
    while (after < head.size() && (head[after] == ' ' || head[after] == '\t')) ++after;
    while (after < head.size() && head[after] >= '0' && head[after] <= '9') ++after;
    return sides(width, number_at(head, after));
}

// XBM: "#define <name>_width <n>" and "#define <name>_height <n>" lead the file.
std::optional<std::pair<int, int>> xbm_size(std::string_view head) {
    const auto value_of = [&](std::string_view suffix) -> std::optional<long long> {
        for (std::size_t at = head.find("#define"); at != std::string_view::npos;
             at = head.find("#define", at + 1)) {
            const auto end = head.find('\n', at);
            const std::string_view line = head.substr(at, end - at);
            const auto name = line.find(suffix);
            if (name != std::string_view::npos) return number_at(line, name + suffix.size());
        }
        return std::nullopt;
    };
    return sides(value_of("_width "), value_of("_height "));
}

}  // namespace

std::optional<std::uintmax_t> oversized_logo_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size <= MAX_LOGO_FILE_BYTES) return std::nullopt;
    return size;
}

namespace {

bool is_xpm(std::string_view head) {
    const auto mark = head.find("/* XPM */");
    return mark != std::string_view::npos && mark < 64;
}

// The size that XPM's and XBM's first lines state: their loaders decode every pixel before they
// tell it.
std::optional<std::pair<int, int>> stated_in_head(std::string_view head) {
    if (is_xpm(head)) return xpm_size(head);
    if (head.starts_with("#define ")) return xbm_size(head);
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> stated_image_size(const std::filesystem::path& path) {
    const std::string head = head_of(path);
    const std::string_view text = head;
    if (is_xpm(text) || text.starts_with("#define ")) return stated_in_head(text);
    // Their loaders decode everything before they tell the size: nothing to learn before that.
    if (text.starts_with("icns") || (text.starts_with("RIFF") && text.substr(8, 4) == "ACON"))
        return std::nullopt;
    int width = 0;
    int height = 0;
    if (gdk_pixbuf_get_file_info(utf8(path).c_str(), &width, &height) == nullptr)
        return std::nullopt;
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

PixbufPtr fit_within(const GdkPixbuf* image, int max_side) {
    const int width = gdk_pixbuf_get_width(image);
    const int height = gdk_pixbuf_get_height(image);
    if (std::max(width, height) <= max_side)
        return PixbufPtr(static_cast<GdkPixbuf*>(g_object_ref(const_cast<GdkPixbuf*>(image))));
    const auto [w, h] = fitted_size(width, height, std::max(1, max_side));
    return PixbufPtr(gdk_pixbuf_scale_simple(image, w, h, GDK_INTERP_BILINEAR));
}

std::optional<LogoRefusal> known_refusal(const std::filesystem::path& path) {
    if (const auto size = oversized_logo_file(path)) return FileTooLarge{*size};
    if (const auto stated = stated_image_size(path);
        stated && too_many_pixels(stated->first, stated->second))
        return TooManyPixels{stated->first, stated->second};
    return std::nullopt;
}

namespace {

LogoFailure refused(const LogoRefusal& refusal) {
    if (const auto* size = std::get_if<FileTooLarge>(&refusal))
        return {fmt::format("The file is {} bytes, more than {} MiB", size->bytes,
                            MAX_LOGO_FILE_BYTES >> 20),
                refusal};
    const auto& pixels = std::get<TooManyPixels>(refusal);
    return {too_many_pixels_text(pixels.width, pixels.height), refusal};
}

}  // namespace

namespace {

// A loader fed a piece at a time: a loader that tells an image's size in its header stops the
// feeding there when the size is refused. No type given: it picks the format from the first bytes.
class Feed {
  public:
    explicit Feed(int max_side) : loader_(gdk_pixbuf_loader_new()) {
        prepared_.max_side = std::max(1, max_side);
        g_signal_connect(loader_, "size-prepared", G_CALLBACK(on_size_prepared), &prepared_);
    }
    ~Feed() {
        if (error_ != nullptr) g_error_free(error_);
        g_object_unref(loader_);
    }
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // False once nothing more is wanted: the loader failed or refused the size.
    bool write(const guchar* data, std::size_t size) {
        if (size > 0 && written_) written_ = gdk_pixbuf_loader_write(loader_, data, size, &error_);
        return written_ && !prepared_.refused;
    }

    // `read_failure`: the reading stopped on an error of the file system, with its text.
    std::expected<PixbufPtr, LogoFailure> finish(std::optional<std::string> read_failure) {
        // Closed in every case: the loader insists, and only closing reports a truncated file.
        GError* close_error = nullptr;
        const bool closed =
            gdk_pixbuf_loader_close(loader_, written_ && !read_failure ? &close_error : nullptr);
        const auto failed = [](std::string text) {
            return std::unexpected(LogoFailure{std::move(text), std::nullopt});
        };
        std::expected<PixbufPtr, LogoFailure> result;
        if (prepared_.refused) {
            result = std::unexpected(refused(TooManyPixels{prepared_.width, prepared_.height}));
        } else if (!written_) {
            result =
                failed(take_message(std::exchange(error_, nullptr), "The image cannot be decoded"));
        } else if (read_failure) {
            result = failed(std::move(*read_failure));
        } else if (!closed) {
            result = failed(
                take_message(std::exchange(close_error, nullptr), "The image cannot be decoded"));
        } else if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader_); pixbuf == nullptr) {
            result = failed("The file holds no image");
        } else {
            result = PixbufPtr(static_cast<GdkPixbuf*>(g_object_ref(pixbuf)));
        }
        if (close_error != nullptr) g_error_free(close_error);
        return result;
    }

  private:
    GdkPixbufLoader* loader_;
    Prepared prepared_;
    GError* error_ = nullptr;
    bool written_ = true;
};

constexpr std::size_t PIECE = 64 * 1024;

}  // namespace

std::expected<PixbufPtr, LogoFailure> decode_logo(const std::filesystem::path& path, int max_side) {
    if (const auto refusal = known_refusal(path)) return std::unexpected(refused(*refusal));

    const std::string name = utf8(path);
    FILE* file = g_fopen(name.c_str(), "rb");
    if (file == nullptr) {
        const int code = errno;
        gchar* shown = g_filename_display_name(name.c_str());
        std::string text =
            fmt::format("Failed to open file \u201c{}\u201d: {}", shown, g_strerror(code));
        g_free(shown);
        return std::unexpected(LogoFailure{std::move(text), std::nullopt});
    }
    Feed feed(max_side);
    std::optional<std::string> read_failure;
    std::vector<guchar> piece(PIECE);
    for (bool more = true; more;) {
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), file);
        more = feed.write(piece.data(), got);
        if (got < piece.size()) {
            // The system's reason is what tells a folder from a failing disk.
            if (std::ferror(file) != 0)
                read_failure = fmt::format("Failed to read from file \u201c{}\u201d: {}", name,
                                           g_strerror(errno));
            break;
        }
    }
    std::fclose(file);
    return feed.finish(std::move(read_failure));
}

std::expected<PixbufPtr, LogoFailure> decode_logo_bytes(std::string_view bytes, int max_side) {
    if (bytes.size() > MAX_LOGO_FILE_BYTES)
        return std::unexpected(refused(FileTooLarge{bytes.size()}));
    if (const auto stated = stated_in_head(bytes.substr(0, HEAD));
        stated && too_many_pixels(stated->first, stated->second))
        return std::unexpected(refused(TooManyPixels{stated->first, stated->second}));
    Feed feed(max_side);
    for (std::size_t at = 0; at < bytes.size(); at += PIECE) {
        const auto piece = bytes.substr(at, PIECE);
        if (!feed.write(reinterpret_cast<const guchar*>(piece.data()), piece.size())) break;
    }
    return feed.finish(std::nullopt);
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
    // A prefetch is decoding; an export waits for it rather than decoding the file twice.
    bool prefetching = false;
    std::condition_variable prefetched;
    // Counts what the report preferences handed over: a prefetch that began before keeps nothing.
    std::uint64_t handed_over = 0;
};

Kept& kept() {
    // Never destroyed: a prefetch may still be running while the process ends.
    static Kept& value = *new Kept;
    return value;
}

std::atomic<std::size_t> decodes{0};

}  // namespace

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return FileStamp{size, time};
}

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
    const auto stamp = file_stamp(path);
    std::lock_guard lock(kept().mutex);
    kept().logo.reset();
    ++kept().handed_over;
    if (!stamp || logo.rgb.empty()) return;
    kept().logo = KeptLogo{path, stamp->first, stamp->second, std::move(logo)};
}

void prefetch_logo(const std::filesystem::path& path) {
    std::uint64_t handed_over = 0;
    {
        std::lock_guard lock(kept().mutex);
        if (kept().prefetching) return;
        kept().prefetching = true;
        handed_over = kept().handed_over;
    }
    std::thread([path, handed_over] {
        std::optional<KeptLogo> made;
        try {
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                const auto stamp = file_stamp(path);
                ++decodes;
                if (auto decoded = decode_logo(path); decoded && stamp) {
                    auto logo = detail::logo_of(decoded->get());
                    if (!logo.rgb.empty())
                        made = KeptLogo{path, stamp->first, stamp->second, std::move(logo)};
                }
            }
        } catch (const std::exception&) {
            // Nothing kept: the export decodes the file itself and says what went wrong.
        }
        std::lock_guard lock(kept().mutex);
        if (made && kept().handed_over == handed_over) kept().logo = std::move(made);
        kept().prefetching = false;
        kept().prefetched.notify_all();
    }).detach();
}

exports::pdf::layout::RgbImage load_logo(const std::filesystem::path& path) {
    log::print_out("Loading logo from {}", text::debug_quoted(utf8(path)));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        // No logo was ever chosen: the usual case, not a failure.
        logger()->info("No logo set for the report!");
        return white_logo();
    }
    const auto stamp = file_stamp(path);
    {
        std::unique_lock lock(kept().mutex);
        kept().prefetched.wait(lock, [] { return !kept().prefetching; });
        const auto& logo = kept().logo;
        if (stamp && logo && logo->path == path && logo->size == stamp->first &&
            logo->time == stamp->second)
            return logo->logo;
    }
    ++decodes;
    auto decoded = decode_logo(path);
    if (!decoded) {
        // Not kept: the next export tries the file again and says again why it cannot.
        PixbufPtr white = fallback_logo(decoded.error().message);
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
