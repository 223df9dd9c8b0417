/*
 * Answers questions about recorded draw calls and replays them. Each PageEnd closes a page, so
 * pages are counted and split at those markers.
 */
#include "export/pdf/layout/sink.hpp"

namespace tvk310_exporter::exports::pdf::layout {

std::size_t RecordingSink::pages() const {
    std::size_t n = 0;
    // Calls after the last PageEnd belong to no counted page.
    for (const auto& c : calls_) n += std::holds_alternative<PageEnd>(c) ? 1 : 0;
    return n;
}

std::vector<RecordingSink::Call> RecordingSink::page(std::size_t page) const {
    std::vector<Call> out;
    std::size_t current = 0;
    for (const auto& c : calls_) {
        if (std::holds_alternative<PageEnd>(c)) {
            // The end of the asked page stops the scan. Asking for the page after the last gives
            // the calls recorded after the last end, if any.
            if (current++ == page) break;
            continue;
        }
        if (current == page) out.push_back(c);
    }
    return out;
}

void RecordingSink::replay(DrawSink& target) const {
    for (const auto& c : calls_) {
        // Replays in recorded order; a call of none of the four drawing kinds is a PageEnd.
        std::visit(
            [&](const auto& call) {
                using T = std::decay_t<decltype(call)>;
                if constexpr (std::is_same_v<T, GlyphRun>)
                    target.glyph_run(call);
                else if constexpr (std::is_same_v<T, Line>)
                    target.line(call.points, call.style);
                else if constexpr (std::is_same_v<T, Rectangle>)
                    target.rectangle(call.origin, call.size, call.style);
                else if constexpr (std::is_same_v<T, Image>)
                    target.image(call.image, call.origin, call.size);
                else
                    target.end_page();
            },
            c);
    }
}

}  // namespace tvk310_exporter::exports::pdf::layout
