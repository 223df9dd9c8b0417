/*
 * Renders the layer's general elements: a stack that resumes across pages, wrappers that pad,
 * restyle or frame one child, and an image. Each wrapper hands its child a smaller area or merged
 * style and adds its own extent to the child's result. A child that has more but printed nothing
 * is passed up unchanged, so the document can still tell that it cannot fit.
 */
#include "export/pdf/layout/elements.hpp"

#include <algorithm>

namespace tvk310_exporter::exports::pdf::layout {

RenderOutcome LinearLayout::render(const Context& context, Area area, const Style& style) {
    RenderResult result;
    while (next_ < elements_.size()) {
        // next_ advances only once a child is done, so a child with more is rendered again on the
        // next call, into the next page's area.
        auto r = elements_[next_]->render(context, area, style);
        if (!r) return r;
        result.size.width = std::max(result.size.width, r->size.width);
        result.size.height += r->size.height;
        // Offsets the area by the height just printed, so the next child starts below it.
        area.add_offset({0, r->size.height});
        if (r->has_more) {
            result.has_more = true;
            // The child's page break passes up with has_more, so an empty page still counts as
            // progress.
            result.page_break = r->page_break;
            return result;
        }
        ++next_;
        // A finished page break ends this page; has_more stays false when it was the last child,
        // so a trailing break adds no page.
        if (r->page_break) {
            result.page_break = true;
            result.has_more = next_ < elements_.size();
            return result;
        }
    }
    return result;
}

RenderOutcome PaddedElement::render(const Context& context, Area area, const Style& style) {
    auto r = element_->render(context, area.with_margins(margins_), style);
    if (!r) return r;
    // Margins alone are no progress: an element that printed nothing takes no room.
    if (r->has_more && r->size.height <= 0 && !r->page_break) return r;
    r->size.width += margins_.left + margins_.right;
    r->size.height += margins_.top + margins_.bottom;
    return r;
}

RenderOutcome StyledElement::render(const Context& context, Area area, const Style& style) {
    return element_->render(context, area, style.merged(style_));
}

RenderOutcome FramedElement::render(const Context& context, Area area, const Style& style) {
    const double t = line_.thickness;
    // Example: with a 0.2 mm line the child gets the area inset by 0.2 mm on every side, and a 10
    // mm high child makes a 10.4 mm frame.
    auto r = element_->render(context, area.with_margins(Margins::all(t)), style);
    if (!r) return r;
    if (r->has_more && r->size.height <= 0 && !r->page_break) return r;
    const double height = r->size.height + 2 * t;
    // The stroke is centred on the rectangle's edge, so the half-thickness inset keeps the whole
    // line inside the frame's extent.
    area.draw_rectangle({t / 2, t / 2}, {area.width() - t, height - t}, line_);
    r->size.width = area.width();
    r->size.height = height;
    return r;
}

std::expected<ImageElement, Error> ImageElement::from_image(RgbImage image) {
    // The size check also rejects pixel data that does not fill width × height × 3 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        return std::unexpected(Error("Image has no pixels"));
    return ImageElement(std::make_shared<const RgbImage>(std::move(image)));
}

Size ImageElement::size() const {
    // Example: 600 px at 300 dpi is 600 × 25.4 / 300 = 50.8 mm.
    return {image_->width * 25.4 / IMAGE_DPI, image_->height * 25.4 / IMAGE_DPI};
}

RenderOutcome ImageElement::render(const Context&, Area area, const Style&) {
    const Size s = size();
    // The image never splits: with too little height it prints nothing and asks for the next page;
    // the 1e-9 slack lets an image of exactly the remaining height fit despite rounding.
    if (s.height > area.height() + 1e-9) return RenderResult{.size = {}, .has_more = true};
    double x = 0;
    switch (alignment_) {
        case Alignment::Left:
            break;
        case Alignment::Right:
            x = area.width() - s.width;
            break;
        case Alignment::Center:
            x = (area.width() - s.width) / 2;
            break;
    }
    area.draw_image(image_, {x, 0}, s);
    // The reported width is the whole area, whatever the alignment.
    return RenderResult{.size = {area.width(), s.height}};
}

}  // namespace tvk310_exporter::exports::pdf::layout
