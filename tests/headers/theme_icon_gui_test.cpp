// The theme buttons of both header bars get a new image only when the theme changes; every
// other pass leaves the image they show in place.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "menus/shown_fixture.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace mh = main_screen_header;
namespace ch = client_header;

template <class C>
class ThemeIcon : public test::ShownComponent<C> {
  protected:
    // Returns once the message and what it made the header send itself are handled.
    void send(typename C::Input msg) {
        ASSERT_TRUE(this->controller->sender().send(std::move(msg)));
        ASSERT_TRUE(test::iterate_until([] { return !g_main_context_pending(nullptr); }));
    }
    // The image shown, held so that no later image can take its address.
    GtkWidget* held_image() {
        GtkWidget* child = image();
        held.push_back(g_object_ref(child));
        return child;
    }
    void TearDown() override {
        for (gpointer o : held) g_object_unref(o);
        test::ShownComponent<C>::TearDown();
    }
    std::vector<gpointer> held;
    GtkWidget* image() {
        return gtk_button_get_child(GTK_BUTTON(this->tree().theme_button.gobj()));
    }
    std::string icon() {
        GtkWidget* child = image();
        if (child == nullptr || !GTK_IS_IMAGE(child)) return "";
        const char* name = gtk_image_get_icon_name(GTK_IMAGE(child));
        return name ? name : "";
    }
};

using MainHeaderThemeIcon = ThemeIcon<MainScreenHeader>;
using ClientHeaderThemeIcon = ThemeIcon<ClientHeader>;

TEST_F(MainHeaderThemeIcon, ReplacedOnlyWhenTheThemeChanges) {
    show(MainScreenHeader("dark-mode-symbolic", [](const component::Effects&) { return true; }),
         1200, 300, true);
    GtkWidget* first = held_image();
    ASSERT_EQ(icon(), "dark-mode-symbolic");
    send(mh::SetClientName{"1 - Elektro Nord"});
    send(mh::Retranslate{});
    send(mh::SetDarkMode{false});  // the theme it has
    EXPECT_EQ(image(), first);
    send(mh::SetDarkMode{true});
    EXPECT_EQ(icon(), "light-mode-symbolic");
    GtkWidget* second = held_image();
    EXPECT_NE(second, first);
    send(mh::SetBusy{false});
    EXPECT_EQ(image(), second);
}

TEST_F(ClientHeaderThemeIcon, ReplacedOnlyWhenTheThemeChanges) {
    show(ClientHeader("light-mode-symbolic", true, [](const component::Effects&) { return false; }),
         1200, 300, true);
    GtkWidget* first = held_image();
    ASSERT_EQ(icon(), "light-mode-symbolic");
    send(ch::SetBusy{true});
    send(ch::SetDarkMode{true});  // the theme it has
    EXPECT_EQ(image(), first);
    EXPECT_EQ(tree().settings_menu.get_icon_name(), "light-menu-symbolic");
    send(ch::SetDarkMode{false});
    EXPECT_EQ(icon(), "dark-mode-symbolic");
    EXPECT_EQ(tree().settings_menu.get_icon_name(), "dark-menu-symbolic");
    GtkWidget* second = held_image();
    EXPECT_NE(second, first);
    send(ch::SetBusy{false});
    EXPECT_EQ(image(), second);
}

}  // namespace
}  // namespace tvk310_exporter::headers
