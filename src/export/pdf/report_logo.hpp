#pragma once
// The report logo: the stored logo file as the square RGB image in the header of the report's
// first page. Never fails: a file that cannot be read or decoded gives a black square.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "export/pdf/layout/sink.hpp"

namespace tvk310_exporter::exports::pdf {

inline constexpr int LOGO_SIZE = 256;

// Prints "Loading logo from <path as a quoted debug text>", decodes the file in the format its
// extension names, centres it on a white square canvas and scales that to 256 x 256 with
// gdk-pixbuf's bilinear filter.
exports::pdf::layout::RgbImage load_logo(const std::filesystem::path& path);

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Logs "Failed to load logo: <error>" and "No logo set for the report!" at error level and gives
// a black 300 x 300 RGB image (empty only when even that cannot be allocated).
PixbufPtr fallback_logo(std::string_view error);

// The steps of load_logo, for tests.
namespace detail {
// The file decoded by the loader of the format whose extensions include the path's (any case);
// the loader's or the file system's text on failure.
std::expected<PixbufPtr, std::string> decode_image(const std::filesystem::path& path);
// An RGB square of the larger side, white, with the image's colours copied in at offset
// (larger - smaller) / 2 along the shorter axis; alpha is dropped, not blended. Empty when the
// canvas cannot be allocated.
PixbufPtr square_canvas(const GdkPixbuf* image);
// The pixels of an 8-bit RGB or RGBA image as packed RGB.
exports::pdf::layout::RgbImage to_rgb_image(const GdkPixbuf* image);
}  // namespace detail

}  // namespace tvk310_exporter::exports::pdf
