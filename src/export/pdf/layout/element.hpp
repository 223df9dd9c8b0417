#pragma once
// Elements: what a document is made of. An element renders into an area in the inherited style
// and tells its size and whether it has more to print on a next page; an element that has more
// is rendered again, into the next page's area, and goes on where it stopped.
#include <expected>
#include <memory>
#include <type_traits>
#include <vector>

#include "export/pdf/layout/area.hpp"

namespace tvk310_exporter::exports::pdf::layout {

struct RenderResult {
    Size size;
    bool has_more = false;
    // A page break ended this render: what follows goes on a new page. Not a lack of room, so
    // it counts as progress on an empty page.
    bool page_break = false;
};

using RenderOutcome = std::expected<RenderResult, Error>;

class Element {
  public:
    virtual ~Element() = default;
    virtual RenderOutcome render(const Context& context, Area area, const Style& style) = 0;
};

using ElementPtr = std::unique_ptr<Element>;

template <typename T>
ElementPtr boxed(T&& element) {
    return std::make_unique<std::decay_t<T>>(std::forward<T>(element));
}

// An element value or an owning pointer to one, as an ElementPtr.
template <typename T>
ElementPtr as_element(T&& element) {
    if constexpr (std::is_convertible_v<T&&, ElementPtr>)
        return ElementPtr(std::forward<T>(element));
    else
        return boxed(std::forward<T>(element));
}

// A table row or a list of elements from values and pointers alike.
template <typename... Elements>
std::vector<ElementPtr> elements(Elements&&... e) {
    std::vector<ElementPtr> out;
    out.reserve(sizeof...(e));
    (out.push_back(as_element(std::forward<Elements>(e))), ...);
    return out;
}

}  // namespace tvk310_exporter::exports::pdf::layout
