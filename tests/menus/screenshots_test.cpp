// Pictures of both pages as a user sees them, under Xvfb with the shipped translations and the
// simulator's built-in data: the client page with a tester and the clients, the main page with an
// auto test and a step selected, each popover open; light and dark. They are written to
// "screenshots" in the build folder (the whole screen, popovers included, grabbed with
// ImageMagick's import) for a person to look at; the checks here are only that each was drawn
// and that the dark ones are dark.
#include <adwaita.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "app/run_app.hpp"
#include "app/snapshot.hpp"
#include "app/theme.hpp"
#include "component/component.hpp"
#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "lang/lookup.hpp"
#include "menus/client_selection.hpp"
#include "menus/main_screen.hpp"
#include "menus/sim_data.hpp"
#include "support/effects.hpp"
#include "support/frames.hpp"
#include "support/main_loop.hpp"
#include "support/recording_sender.hpp"

namespace tvk310_exporter::menus {
namespace {

const std::filesystem::path OUT = std::filesystem::path(TVK_BINARY_DIR) / "screenshots";

double brightness(const test::Picture& pic) {
    double sum = 0;
    for (int y = 0; y < pic.height; y += 4)
        for (int x = 0; x < pic.width; x += 4) {
            auto p = pic.at(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum / (3.0 * (pic.width / 4) * (pic.height / 4));
}

class Screenshots : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        if (std::system("command -v import >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no ImageMagick import";
        lang::set_language(lang::Language::ENG);
        // The icons of the bundle, found as the application's resource base path finds them.
        app::register_resources();
        gtk_icon_theme_add_resource_path(gtk_icon_theme_get_for_display(gdk_display_get_default()),
                                         (std::string(app::RESOURCE_BASE_PATH) + "/icons").c_str());
        std::filesystem::create_directories(OUT);
        testing::internal::CaptureStdout();
        data = test::screen_data(tester_sim::default_packages());
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { lang::set_language(lang::Language::ENG); }

    // The whole screen cut to the window's size at its place (top left, no window manager).
    test::Picture grab(Gtk::Window& window, const std::string& name) {
        EXPECT_TRUE(test::next_frame(window)) << name;
        const std::string path = (OUT / (name + ".png")).string();
        const std::string command =
            "import -window root -crop " + std::to_string(window.get_width() + 40) + "x" +
            std::to_string(window.get_height() + 40) + "+0+0 +repage '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return test::load_png(path);
    }

    // A page as the root shows it: the header as title bar, the screen as content.
    static void show_page(Gtk::Window& window, Gtk::Widget& header, Gtk::Widget& body) {
        window.set_default_size(1280, 720);
        window.set_title(lang::tr("APPLICATION_TITLE"));
        window.set_titlebar(header);
        window.set_child(body);
        window.present();
    }

    // The page, then the page with the menu's popover open: "<name>_<theme>.png" and
    // "<name>_menu_<theme>.png".
    void pictures(Gtk::Window& window, Gtk::MenuButton& menu_button, Gtk::Popover& popover,
                  const std::string& name, const std::string& theme, bool dark) {
        const auto page = grab(window, name + "_" + theme);
        menu_button.popup();
        ASSERT_TRUE(test::next_frame(popover)) << "the menu was never drawn";
        const auto menu = grab(window, name + "_menu_" + theme);
        EXPECT_GT(page.width, 1000);
        EXPECT_NE(page.bgra, menu.bgra) << "the open menu is not in the picture";
        if (dark)
            EXPECT_LT(brightness(page), 110);
        else
            EXPECT_GT(brightness(page), 160);
        popover.popdown();
    }

    void set_dark(bool dark) {
        adw_style_manager_set_color_scheme(
            adw_style_manager_get_default(),
            dark ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
        app::load_css();  // the windows made after it are drawn with it
    }

    test::ScreenData data;
    test::RecordedEffects effects;
};

TEST_F(Screenshots, BothPagesLightAndDark) {
    for (bool dark : {false, true}) {
        set_dark(dark);
        const std::string theme = dark ? "dark" : "light";
        const std::string icon = dark ? "light-mode-symbolic" : "dark-mode-symbolic";

        {  // The client page.
            test::RecordingReceiver<headers::ClientHeaderOutput> up;
            test::RecordingReceiver<ClientSelectionOutput> up2;
            component::Controller<headers::ClientHeader> header(
                headers::ClientHeader(icon, dark, [](const component::Effects&) { return false; }),
                effects.effects(), up.sender());
            component::Controller<ClientSelection> body(ClientSelection{}, effects.effects(),
                                                        up2.sender());
            Gtk::Window window;
            show_page(window, header.widgets().root(), body.widgets().root());
            ASSERT_TRUE(test::send_and_wait(
                header,
                headers::client_header::SetSerialPorts{
                    {{"TVK-310 - 31000042", "COM3"}, {"TVK-310 - 31000043", "COM4"}}},
                window));
            ASSERT_TRUE(
                test::send_and_wait(body, client_selection::SetClients{data.clients}, window));
            pictures(window, header.widgets().tree->settings_menu, header.widgets().tree->popover,
                     "client_page", theme, dark);
            window.destroy();
        }
        {  // The main page.
            test::RecordingReceiver<headers::MainScreenHeaderOutput> up;
            test::RecordingReceiver<MainScreenOutput> up2;
            component::Controller<headers::MainScreenHeader> header(
                headers::MainScreenHeader(icon, [](const component::Effects&) { return false; }),
                effects.effects(), up.sender());
            component::Controller<MainScreen> body(MainScreen{}, effects.effects(), up2.sender());
            Gtk::Window window;
            show_page(window, header.widgets().root(), body.widgets().root());
            ASSERT_TRUE(test::send_and_wait(
                header, headers::main_screen_header::SetClientName{"1 - Elektro Nord"}, window));
            ASSERT_TRUE(test::send_and_wait(body, main_screen::SetAutos{data.autos(1)}, window));
            auto& tree = *body.widgets().tree;
            ASSERT_TRUE(test::handled_and_drawn(
                body, [&] { g_signal_emit_by_name(tree.column_view.gobj(), "activate", 0u); },
                window));
            ASSERT_TRUE(body.model().converted_auto);
            ASSERT_TRUE(test::handled_and_drawn(
                body, [&] { g_signal_emit_by_name(tree.step_view.gobj(), "activate", 1u); },
                window));
            ASSERT_TRUE(body.model().selected_step.has_value());
            pictures(window, header.widgets().tree->report_menu,
                     header.widgets().tree->report_popover, "main_page", theme, dark);
            // A search that hides the open auto test: its panels stay, no row is highlighted.
            const std::string other = data.autos(1).at(1).auto_.device_code;
            header.widgets().tree->search_entry.set_text(other);
            ASSERT_TRUE(test::send_and_wait(body, main_screen::Search{other}, window));
            const auto hidden = grab(window, "main_page_search_" + theme);
            EXPECT_GT(hidden.width, 1000);
            window.destroy();
        }
    }
    set_dark(false);
}

}  // namespace
}  // namespace tvk310_exporter::menus
