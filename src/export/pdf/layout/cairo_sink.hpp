#pragma once
// The drawing sink that makes a PDF file's bytes through cairo's PDF surface, for a writer that
// replaces the file whole (platform/file_writer.hpp), which reports the system's failures.
#include <chrono>
#include <expected>
#include <map>
#include <memory>
#include <string>

#include "export/pdf/layout/sink.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace tvk310_exporter::exports::pdf::layout {

struct PdfMetadata {
    std::string title;
    std::chrono::system_clock::time_point created;  // written in UTC
};

class CairoPdfSink final : public DrawSink {
  public:
    // Appends the file's bytes to `out`, which must outlive the sink; every page is `page` mm.
    static std::expected<std::unique_ptr<CairoPdfSink>, Error> create_in_memory(
        std::string& out, Size page, const PdfMetadata& metadata);
    ~CairoPdfSink() override;
    CairoPdfSink(const CairoPdfSink&) = delete;
    CairoPdfSink& operator=(const CairoPdfSink&) = delete;

    void glyph_run(const GlyphRun& run) override;
    void line(const std::vector<Position>& points, const LineStyle& style) override;
    void rectangle(Position origin, Size size, const LineStyle& style) override;
    void image(const std::shared_ptr<const RgbImage>& image, Position origin, Size size) override;
    void end_page() override;
    std::expected<void, Error> status() const override;

    // Writes the rest of the document; the first failure is returned.
    std::expected<void, Error> finish();

  private:
    CairoPdfSink() = default;
    std::expected<void, Error> start(Size page, const PdfMetadata& metadata);
    void set_color(Color c);

    std::string* bytes_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    const void* font_family_ = nullptr;
    int font_face_ = -1;
    double font_size_ = -1;
    std::map<const RgbImage*, std::pair<std::shared_ptr<const RgbImage>, cairo_surface_t*>> images_;
    bool finished_ = false;
};

}  // namespace tvk310_exporter::exports::pdf::layout
