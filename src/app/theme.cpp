/*
 * Switches the application between forced light and dark colour schemes and adds the style sheet
 * that matches. `apply_theme` reads whether the appearance is dark now, may store the opposite
 * choice, forces that scheme and then calls `load_css`, which picks its sheet from the style
 * manager's current answer; that order lets each switch add the sheet of the new appearance.
 */
#include "app/theme.hpp"

#include <adwaita.h>
#include <gtk/gtk.h>

#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "state/config.hpp"

namespace tvk310_exporter::app {

const std::string_view LIGHT_CSS = R"(header {
    border-bottom-style: solid;
    border-bottom-color: #5555;
    border-bottom-width: 2px;
}

textview {
    background-color: #E6E6E6;
}

.group {
    background-color: #c1c1c1;
    margin: 5px;
})";

const std::string_view DARK_CSS = R"(header {
    border-bottom-style: solid;
    border-bottom-color: #5555;
    border-bottom-width: 2px;
}

textview {
    background-color: #3a3a3a;
}

.group {
    background-color: #434343;
})";

bool apply_theme(bool toggle, const component::Effects& effects) {
    AdwStyleManager* manager = adw_style_manager_get_default();
    const bool dark_now = adw_style_manager_get_dark(manager);
    // The appearance after the switch, which is also what gets stored and returned.
    const bool dark = !dark_now;
    // The switch still happens; the user learns that it will not outlast the run.
    if (toggle) {
        if (auto stored = state::store_dark_theme(dark, effects.files()); !stored)
            effects.warning_box().show(lang::not_saved_text({{"THEME_NOT_SAVED", stored.error()}}));
    }
    // Forcing a scheme overrides the system preference: dark now gives FORCE_LIGHT, light now
    // gives FORCE_DARK.
    adw_style_manager_set_color_scheme(
        manager, dark_now ? ADW_COLOR_SCHEME_FORCE_LIGHT : ADW_COLOR_SCHEME_FORCE_DARK);
    // Runs after the scheme is set, so `load_css` sees the new appearance rather than the old one.
    load_css();
    return dark;
}

void load_css() {
    const bool dark = adw_style_manager_get_dark(adw_style_manager_get_default());
    const std::string_view sheet = dark ? DARK_CSS : LIGHT_CSS;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, sheet.data(), static_cast<gssize>(sheet.size()));
    gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                               GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);  // the display keeps its own reference
}

void show_warning(const std::string& text) {
    platform::show_message_box(platform::BoxKind::Warning, lang::tr("WARNING"), text);
}

}  // namespace tvk310_exporter::app
