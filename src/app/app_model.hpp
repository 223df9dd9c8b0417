#pragma once
// The root component: owns the main window. This step carries what start-up needs (the title,
// the theme-toggle icon for the main-screen header, the window); the downloaded data, the
// screens and the worker join it with the root component's messages.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include <gtkmm/applicationwindow.h>

#include "component/component.hpp"

namespace tvk310_exporter::app {

// Ends the application: the update step returns false.
struct Quit {};

using AppMsg = std::variant<Quit>;

class AppModel {
public:
    using Input = AppMsg;
    struct Widgets {
        std::unique_ptr<Gtk::ApplicationWindow> window;
    };

    // Change-mask bit of `title` (its place among the root model's fields).
    static constexpr std::uint16_t TITLE = 0x40;

    // The title is the translation of APPLICATION_TITLE: the first lookup, which loads the
    // translations.
    static AppModel create();

    const std::string& title() const { return title_; }
    void set_title(std::string title) { changes_.set(title_, std::move(title), TITLE); }
    std::uint16_t changes() const { return changes_.bits(); }

    // The icon name the main-screen header's theme toggle starts with.
    std::string theme_icon;

    Widgets init_view(const component::Sender<AppMsg>& self);
    // False only for Quit.
    bool update(AppMsg msg, const component::Sender<AppMsg>& self);
    // Applies the title on every pass.
    void view(Widgets& widgets, const component::Sender<AppMsg>& self) const;

private:
    std::string title_;
    component::ChangeMask<std::uint16_t> changes_;
};

}  // namespace tvk310_exporter::app
