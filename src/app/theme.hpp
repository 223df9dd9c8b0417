#pragma once
// Light and dark appearance, the application's style sheet, and the warning box.
#include <string>
#include <string_view>

#include "component/effects.hpp"

namespace tvk310_exporter::app {

// The two style sheets; the dark one sets no ".group" margin.
extern const std::string_view LIGHT_CSS;
extern const std::string_view DARK_CSS;

// Switches to the other appearance; with `toggle` also stores the new choice in the theme setting
// through the effects' files (before the scheme changes); a store that fails raises the effects'
// warning box THEME_NOT_SAVED over the system's reason, and the switch happens all the same.
// Returns true when the new appearance is dark. Main thread only.
bool apply_theme(bool toggle, const component::Effects& effects);

// Adds the sheet of the current appearance to the default display at the application priority.
// Earlier sheets stay: each call adds one provider. Main thread only, after GTK has started.
void load_css();

// A warning box titled with the translation of WARNING; returns when the user has closed it.
// Any thread.
void show_warning(const std::string& text);

}  // namespace tvk310_exporter::app
