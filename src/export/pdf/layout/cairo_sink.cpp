/*
 * Turns layout drawing calls into a PDF through cairo. create_in_memory points a PDF surface's
 * write callback at the caller's string and scales the context so all later coordinates are
 * millimetres; runs, lines, rectangles and images then go onto the current page until end_page
 * starts the next. finish releases the context and cached image surfaces, then finishes the
 * surface, which writes the remaining bytes. The current font family, face and size are cached so
 * cairo hears only of changes.
 */
#include "export/pdf/layout/cairo_sink.hpp"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <cairo-pdf.h>
#include <cairo.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include "export/pdf/layout/fonts.hpp"

namespace tvk310_exporter::exports::pdf::layout {

namespace {
constexpr double POINTS_PER_MM = 72.0 / 25.4;

// Appends each chunk cairo writes to the string given as closure; no failure is ever reported.
cairo_status_t write_stream(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Formats the time in UTC as year-month-day, a T, hours:minutes:seconds and a Z.
std::string iso_date(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    const std::tm tm = fmt::gmtime(seconds);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}
}  // namespace

std::expected<std::unique_ptr<CairoPdfSink>, Error> CairoPdfSink::create_in_memory(
    std::string& out, Size page, const PdfMetadata& metadata) {
    // The constructor is private, hence new; bytes_ must be set before start, which hands it to
    // cairo as the stream closure.
    std::unique_ptr<CairoPdfSink> sink(new CairoPdfSink());
    sink->bytes_ = &out;
    if (auto started = sink->start(page, metadata); !started)
        return std::unexpected(started.error());
    return sink;
}

std::expected<void, Error> CairoPdfSink::start(Size page, const PdfMetadata& metadata) {
    // Page size in mm times 72/25.4 gives points; a 210 mm width becomes about 595.28 pt.
    surface_ = cairo_pdf_surface_create_for_stream(write_stream, bytes_, page.width * POINTS_PER_MM,
                                                   page.height * POINTS_PER_MM);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, metadata.title.c_str());
    const std::string date = iso_date(metadata.created);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, POINTS_PER_MM, POINTS_PER_MM);

    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting and hinted metrics are off, so outlines and metrics are not fitted to a device grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    return status();
}

CairoPdfSink::~CairoPdfSink() {
    if (!finished_) (void)finish();
}

void CairoPdfSink::set_color(Color c) {
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void CairoPdfSink::glyph_run(const GlyphRun& run) {
    if (run.glyphs.empty() || !run.family) return;
    // Face and size are set only when they change; after a face change font_size_ is reset to -1
    // so the size is set again for the new face.
    if (font_family_ != run.family || font_face_ != static_cast<int>(run.face)) {
        cairo_font_face_t* face = run.family->cairo_face(run.face);
        if (!face) return;
        cairo_set_font_face(cr_, face);
        font_family_ = run.family;
        font_face_ = static_cast<int>(run.face);
        font_size_ = -1;
    }
    if (font_size_ != run.size) {
        cairo_set_font_size(cr_, run.size * MM_PER_POINT);
        font_size_ = run.size;
    }
    set_color(run.color);
    // cairo's glyph and cluster types match ours field for field but are not the same types.
    std::vector<cairo_glyph_t> glyphs(run.glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i] = cairo_glyph_t{run.glyphs[i].index, run.glyphs[i].x, run.glyphs[i].y};
    std::vector<cairo_text_cluster_t> clusters(run.clusters.size());
    for (std::size_t i = 0; i < clusters.size(); ++i)
        clusters[i] = cairo_text_cluster_t{run.clusters[i].bytes, run.clusters[i].glyphs};
    // Passing the text and clusters along with the glyphs lets the PDF map glyphs back to their
    // source text; flags 0 means clusters in forward order.
    cairo_show_text_glyphs(cr_, run.text.data(), static_cast<int>(run.text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

void CairoPdfSink::line(const std::vector<Position>& points, const LineStyle& style) {
    if (points.size() < 2) return;
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    set_color(style.color);
    cairo_set_line_width(cr_, style.thickness);
    cairo_stroke(cr_);
}

void CairoPdfSink::rectangle(Position origin, Size size, const LineStyle& style) {
    cairo_rectangle(cr_, origin.x, origin.y, size.width, size.height);
    set_color(style.color);
    cairo_set_line_width(cr_, style.thickness);
    cairo_stroke(cr_);
}

void CairoPdfSink::image(const std::shared_ptr<const RgbImage>& image, Position origin, Size size) {
    if (!image || image->width <= 0 || image->height <= 0) return;
    // Images are cached by address; the map keeps a shared_ptr to each, so that address cannot be
    // reused by another image while the sink lives.
    auto it = images_.find(image.get());
    if (it == images_.end()) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
        // flush before and mark_dirty after writing are cairo's rules for touching pixels
        // directly. RGB24 stores a pixel as the word 0x00RRGGBB, and rows lie stride bytes apart,
        // which can exceed four bytes per pixel.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image->height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < image->width; ++x) {
                const std::uint8_t* p =
                    &image->rgb[(static_cast<std::size_t>(y) * image->width + x) * 3];
                row[x] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            }
        }
        cairo_surface_mark_dirty(surface);
        // One object in the file however often the image is drawn.
        const std::string id = fmt::format("tvk-image-{}", images_.size());
        auto* copy = static_cast<unsigned char*>(std::malloc(id.size()));
        std::memcpy(copy, id.data(), id.size());
        cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, copy, id.size(), std::free,
                                    copy);
        it = images_.emplace(image.get(), std::pair{image, surface}).first;
    }
    cairo_save(cr_);
    cairo_translate(cr_, origin.x, origin.y);
    // Scaling by target size over pixel size fits the pixel grid to the target: 100 px drawn 50 mm
    // wide scales by 0.5.
    cairo_scale(cr_, size.width / image->width, size.height / image->height);
    cairo_set_source_surface(cr_, it->second.second, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoPdfSink::end_page() { cairo_show_page(cr_); }

std::expected<void, Error> CairoPdfSink::status() const {
    if (cr_ && cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(Error(cairo_status_to_string(cairo_status(cr_))));
    if (surface_ && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(Error(cairo_status_to_string(cairo_surface_status(surface_))));
    return {};
}

std::expected<void, Error> CairoPdfSink::finish() {
    if (finished_) return status();
    finished_ = true;
    std::expected<void, Error> result;
    // The context and image surfaces go first; cairo_surface_finish then writes the document's
    // remaining bytes through write_stream, and the status is read before the surface is
    // destroyed.
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    for (auto& [key, entry] : images_) cairo_surface_destroy(entry.second);
    images_.clear();
    if (surface_) {
        cairo_surface_finish(surface_);
        result = status();
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    return result;
}

}  // namespace tvk310_exporter::exports::pdf::layout
