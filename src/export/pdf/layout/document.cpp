/*
 * Lays the stored elements out, in order, onto A4 pages of any DrawSink, and renders to PDF bytes
 * through CairoPdfSink. Each element renders into what is left of the page's content area; one
 * that reports more to come is rendered again on a new page until done.
 */
#include "export/pdf/layout/document.hpp"

#include "export/pdf/layout/cairo_sink.hpp"

namespace tvk310_exporter::exports::pdf::layout {

Document::Document(std::shared_ptr<const FontSource> family) : context_(std::move(family)) {}

Style Document::base_style() const {
    return Style{}
        .with_family(context_.default_family())
        .with_font_size(DEFAULT_FONT_SIZE)
        .with_line_spacing(DEFAULT_LINE_SPACING);
}

std::expected<void, Error> Document::render(DrawSink& sink) {
    const Style base = base_style();
    const Area sheet(&sink, {0, 0}, A4);
    Area content = sheet;
    bool page_open = false;
    bool need_page = true;
    bool fresh = true;

    // Ends any open page and sets the content area to the whole sheet or to what the page
    // decorator returns; a decorator failure ends rendering.
    const auto start_page = [&]() -> std::expected<void, Error> {
        if (page_open) sink.end_page();
        page_open = true;
        need_page = false;
        fresh = true;
        if (!decorator_) {
            content = sheet;
            return {};
        }
        auto area = decorator_->decorate_page(context_, sheet, base);
        if (!area) return std::unexpected(area.error());
        content = *area;
        return {};
    };

    for (auto& element : elements_) {
        for (;;) {
            if (need_page)
                if (auto s = start_page(); !s) return s;
            auto r = element->render(context_, content, base);
            if (!r) return std::unexpected(r.error());
            content.add_offset({0, r->size.height});
            if (r->size.height > 0) fresh = false;
            if (r->page_break) need_page = true;
            if (!r->has_more) break;
            // An element with more to come while the page holds nothing of positive height, and
            // with no page break asked, would never fit; this stops an endless loop.
            if (fresh && !r->page_break)
                return std::unexpected(Error("An element does not fit on an empty page"));
            need_page = true;
        }
    }
    if (!page_open)
        if (auto s = start_page(); !s) return s;
    sink.end_page();
    return sink.status();
}

std::expected<std::string, Error> Document::render_to_bytes(
    std::chrono::system_clock::time_point created) {
    std::string bytes;
    auto sink = CairoPdfSink::create_in_memory(bytes, A4, PdfMetadata{title_, created});
    if (!sink) return std::unexpected(sink.error());
    auto rendered = render(**sink);
    // finish runs even when rendering failed, so the cairo handles are released; the render error
    // takes precedence.
    auto finished = (*sink)->finish();
    if (!rendered) return std::unexpected(rendered.error());
    if (!finished) return std::unexpected(finished.error());
    return bytes;
}

}  // namespace tvk310_exporter::exports::pdf::layout
