#pragma once
// The document: A4 sheets with no margins of their own, a base style of the family's regular
// face at 12 pt with line spacing 1, a title, a page decorator and the elements in push order.
//
// Rendering is one pass. Before each page the decorator gets the whole sheet and the base style
// and returns the area for the content. Each element renders into what is left of the page;
// one that has more goes on after a new page. An element that has more but prints nothing on a
// fresh page can never fit: that is a layout error, not a loop.
#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "export/pdf/layout/element.hpp"

namespace tvk310_exporter::exports::pdf::layout {

inline constexpr Size A4{210.0, 297.0};

class PageDecorator {
  public:
    virtual ~PageDecorator() = default;
    // `page` is the whole sheet; returns the area left for the content.
    virtual std::expected<Area, Error> decorate_page(const Context& context, Area page,
                                                     const Style& style) = 0;
};

class Document {
  public:
    explicit Document(std::shared_ptr<const FontSource> family);

    void set_title(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }
    void set_page_decorator(std::unique_ptr<PageDecorator> decorator) {
        decorator_ = std::move(decorator);
    }
    void push(ElementPtr element) { elements_.push_back(std::move(element)); }
    template <typename T>
    void push(T&& element) requires(!std::is_same_v<std::decay_t<T>, ElementPtr>) {
        push(as_element(std::forward<T>(element)));
    }
    const Context& context() const { return context_; }
    Style base_style() const;

    // Lays out and draws every page into `sink`. A document renders once.
    std::expected<void, Error> render(DrawSink& sink);
    // The PDF file's bytes with `created` as its creation date, for a writer that replaces the
    // file whole.
    std::expected<std::string, Error> render_to_bytes(
        std::chrono::system_clock::time_point created);

  private:
    Context context_;
    std::string title_;
    std::unique_ptr<PageDecorator> decorator_;
    std::vector<ElementPtr> elements_;
};

}  // namespace tvk310_exporter::exports::pdf::layout
