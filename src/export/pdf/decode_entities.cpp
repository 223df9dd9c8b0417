#include "export/pdf/decode_entities.hpp"

#include <array>
#include <utility>

namespace tvk310_exporter::exports::pdf {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos;
         start = at + from.size()) {
        out.append(text, start, at - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string decode_entities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> STEPS{{
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&amp;", "&"},
        {"&quot;", "\""},
        {"&apos;", "'"},
        {"&#x27;", "'"},
    }};
    std::string out(text);
    for (const auto& [from, to] : STEPS)
        if (out.find(from) != std::string::npos) replace_all(out, from, to);
    return out;
}

}  // namespace tvk310_exporter::exports::pdf
