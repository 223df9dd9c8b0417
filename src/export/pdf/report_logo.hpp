#pragma once
// The report logo: the stored logo file as the square RGB image in the header of the report's
// first page. Never fails: a file that is missing or cannot be decoded gives a white square, so
// a report without a logo shows an empty cell rather than a black block.
//
// A logo may be a photograph of tens of megapixels: it is decoded at no more than
// LOGO_DECODE_SIDE on its larger side (the JPEG decoder then works at a fraction of the size),
// one whose stated size is beyond any camera's is refused before it is decoded, a file larger
// than any real logo is refused before it is read, and the logo of the report is kept for the run
// instead of being decoded at every export.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "export/pdf/layout/sink.hpp"

namespace tvk310_exporter::exports::pdf {

inline constexpr int LOGO_SIZE = 256;
// Four times the printed side: an image up to this size is printed from all its pixels.
inline constexpr int LOGO_DECODE_SIDE = 1024;
inline constexpr std::int64_t MAX_LOGO_PIXELS = 100'000'000;
// A camera's largest JPEG is a few tens of MiB; the file is copied whole into the data folder.
inline constexpr std::uintmax_t MAX_LOGO_FILE_BYTES = std::uintmax_t{64} << 20;

// Prints "Loading logo from <path as a quoted debug text>", decodes the file in the format its
// content shows (whatever its name says, as the preview does), centres it on a white square
// canvas and scales that to 256 x 256 with gdk-pixbuf's bilinear filter. A missing file (no logo
// ever chosen) logs "No logo set for the report!" at info level.
// The result is kept: a later call for the same path, while its file has the same size and
// time, gives it again without decoding.
exports::pdf::layout::RgbImage load_logo(const std::filesystem::path& path);

// Decodes the logo at `path` on a thread of its own and keeps it, so that the first export of the
// run finds it decoded; an export that comes earlier waits for it instead of decoding it again.
// Prints and logs nothing: the export says what it found.
void prefetch_logo(const std::filesystem::path& path);

// The report preferences replaced the file at `path` with the bytes they decoded (by
// decode_logo_bytes):
// the logo made from `image` is kept for it, so the next export decodes nothing, and whatever
// was kept for the old file is dropped even when the new one has its size and time.
void keep_logo(const std::filesystem::path& path, const GdkPixbuf* image);

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Logs "Failed to load logo: <error>" and "No logo set for the report!" at error level and gives
// the white stand-in (empty only when even that cannot be allocated).
PixbufPtr fallback_logo(std::string_view error);

// Size and time of the file at `path`, which show that another program replaced it; nothing when
// it cannot be looked at.
using FileStamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// The size of the file at `path` when it is above MAX_LOGO_FILE_BYTES, found without reading
// it; nothing when it is not, or cannot be looked at (a read then says why).
std::optional<std::uintmax_t> oversized_logo_file(const std::filesystem::path& path);

// The width and height that the file's header states, read without decoding a pixel: XPM and XBM
// from their first lines (their loaders decode every pixel before they tell the size), the other
// formats through gdk-pixbuf's file information. Nothing when the header does not tell; the
// decode then still stops where its loader reports the size.
std::optional<std::pair<int, int>> stated_image_size(const std::filesystem::path& path);

// Why a logo is refused before its pixels are decoded, with the figures that say it.
struct FileTooLarge {
    std::uintmax_t bytes = 0;
    friend bool operator==(const FileTooLarge&, const FileTooLarge&) = default;
};
struct TooManyPixels {
    int width = 0;
    int height = 0;
    friend bool operator==(const TooManyPixels&, const TooManyPixels&) = default;
};
using LogoRefusal = std::variant<FileTooLarge, TooManyPixels>;

// The refusal that the file's size or its header already shows, before a pixel is decoded;
// nothing when neither does. Reads no more than the header.
std::optional<LogoRefusal> known_refusal(const std::filesystem::path& path);

// A decode that failed: the plain English text (the log's and the error's), and the refusal when
// the file was refused for its size or its pixels.
struct LogoFailure {
    std::string message;
    std::optional<LogoRefusal> refusal;
};

// The file decoded by the loader that its content names, scaled while it is decoded to at most
// `max_side` pixels on its larger side (aspect kept; a smaller image keeps its size); the
// loader's or the file system's text on failure, with the refusal told apart for the texts that
// the user reads. Refused before it is read: a file above MAX_LOGO_FILE_BYTES ("The file is
// 68157440 bytes, more than 64 MiB"). Refused before its pixels are decoded: an image whose
// header states more than MAX_LOGO_PIXELS ("The image is 16000 x 16000 pixels, more than 100
// megapixels"). The file is read a piece at a time, and no further than the loader needs to
// refuse it. Any thread.
std::expected<PixbufPtr, LogoFailure> decode_logo(const std::filesystem::path& path,
                                                  int max_side = LOGO_DECODE_SIDE);
// The same for the bytes of a file already read, with the same refusals: the report preferences
// window decodes what it read of the chosen file, and stores those bytes, so that the picture
// shown, stored and printed are one.
std::expected<PixbufPtr, LogoFailure> decode_logo_bytes(std::string_view bytes,
                                                        int max_side = LOGO_DECODE_SIDE);

// `image` scaled as decode_logo scales while decoding: at most `max_side` on its larger side
// (bilinear), or `image` itself when it is no larger. Empty when the copy cannot be allocated.
PixbufPtr fit_within(const GdkPixbuf* image, int max_side);

// The steps of load_logo, for tests.
namespace detail {
// An RGB square of the larger side, white, with the image's colours copied in at offset
// (larger - smaller) / 2 along the shorter axis; alpha is dropped, not blended. Empty when the
// canvas cannot be allocated.
PixbufPtr square_canvas(const GdkPixbuf* image);
// The pixels of an 8-bit RGB or RGBA image as packed RGB.
exports::pdf::layout::RgbImage to_rgb_image(const GdkPixbuf* image);
// The printed logo of a decoded image: its square canvas scaled to 256 x 256; empty when the
// canvas cannot be allocated (with the failure logged as a logo that cannot be loaded).
exports::pdf::layout::RgbImage logo_of(const GdkPixbuf* image);
// How many times load_logo decoded a file, for tests of what is kept.
std::size_t logo_decodes();
}  // namespace detail

}  // namespace tvk310_exporter::exports::pdf
