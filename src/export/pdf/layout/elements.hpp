#pragma once
// The layer's general elements. Lengths in mm.
//
// - LinearLayout: its elements one below the other, in push order.
// - PaddedElement: the element inside margins; the margins count in the size on every page.
// - StyledElement: the element in the inherited style merged with its own.
// - FramedElement: a rectangle drawn around what the element printed, closed on every page;
//   the element sits inside the line's thickness.
// - PageBreak: what follows starts on a new page, also when the current page is still empty;
//   a page break as the last element adds no page.
// - ImageElement: an RGB image at 300 dots per inch (256 px = 21.67 mm), aligned in its area's
//   width; it goes to the next page whole when the space left is too low.
#include <memory>
#include <vector>

#include "export/pdf/layout/element.hpp"

namespace tvk310_exporter::exports::pdf::layout {

class LinearLayout final : public Element {
  public:
    LinearLayout() = default;
    void push(ElementPtr element) { elements_.push_back(std::move(element)); }
    template <typename T>
    void push(T&& element) requires(!std::is_same_v<std::decay_t<T>, ElementPtr>) {
        push(as_element(std::forward<T>(element)));
    }
    std::size_t size() const { return elements_.size(); }
    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    std::vector<ElementPtr> elements_;
    std::size_t next_ = 0;
};

class PaddedElement final : public Element {
  public:
    PaddedElement(ElementPtr element, Margins margins)
        : element_(std::move(element)), margins_(margins) {}
    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    ElementPtr element_;
    Margins margins_;
};

class StyledElement final : public Element {
  public:
    StyledElement(ElementPtr element, Style style) : element_(std::move(element)), style_(style) {}
    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    ElementPtr element_;
    Style style_;
};

class FramedElement final : public Element {
  public:
    FramedElement(ElementPtr element, LineStyle line) : element_(std::move(element)), line_(line) {}
    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    ElementPtr element_;
    LineStyle line_;
};

class PageBreak final : public Element {
  public:
    RenderOutcome render(const Context&, Area, const Style&) override {
        return RenderResult{.size = {}, .has_more = false, .page_break = true};
    }
};

inline constexpr double IMAGE_DPI = 300.0;

class ImageElement final : public Element {
  public:
    // An image without pixels fails ("Image has no pixels").
    static std::expected<ImageElement, Error> from_image(RgbImage image);
    ImageElement& set_alignment(Alignment alignment) {
        alignment_ = alignment;
        return *this;
    }
    ImageElement with_alignment(Alignment alignment) const {
        ImageElement copy = *this;
        copy.alignment_ = alignment;
        return copy;
    }
    Size size() const;  // mm at 300 dpi
    RenderOutcome render(const Context& context, Area area, const Style& style) override;

  private:
    explicit ImageElement(std::shared_ptr<const RgbImage> image) : image_(std::move(image)) {}
    std::shared_ptr<const RgbImage> image_;
    Alignment alignment_ = Alignment::Left;
};

inline ElementPtr padded(ElementPtr element, Margins margins) {
    return std::make_unique<PaddedElement>(std::move(element), margins);
}
inline ElementPtr styled(ElementPtr element, Style style) {
    return std::make_unique<StyledElement>(std::move(element), style);
}
inline ElementPtr framed(ElementPtr element, LineStyle line) {
    return std::make_unique<FramedElement>(std::move(element), line);
}

}  // namespace tvk310_exporter::exports::pdf::layout
