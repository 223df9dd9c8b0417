/*
 * Checks apply_theme and load_css on a live display through the GuiTest fixture: whether the style
 * is dark is read straight from libadwaita's default style manager, and the stored setting is read
 * back as raw text from config.ron in the program's data folder. Every case starts from a forced
 * light scheme, so the first toggle turns dark and a second turns light again. Writes and warning
 * boxes go through a RecordedEffects instance, so a case can compare the exact writes and box
 * texts a toggle produced. The last case stacks the light and dark sheets on real widgets and
 * samples snapshot pixels to see which sheet wins.
 */
#include "app/theme.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtkmm/box.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "app/snapshot.hpp"
#include "lang/lookup.hpp"
#include "state/state.hpp"
#include "support/effects.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::app {
namespace {

// Reads the file as it lies on disk, so a case can tell the program's own layout from one written
// by hand, as in the flip case.
std::string stored_setting() { return test::read_file(state::APP_DATA_DIR() / "config.ron"); }

// The style actually in force, which need not match what config.ron holds.
bool dark_now() { return adw_style_manager_get_dark(adw_style_manager_get_default()); }

// Cases run only when GuiTest has a display; without one its SetUp skips and so does this one.
class Theme : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        // Every case starts from the light style.
        adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                           ADW_COLOR_SCHEME_FORCE_LIGHT);
    }
    test::RecordedEffects recorded;
    // Built from `recorded`, which is declared above and so constructed first; swapping the two
    // members would call effects() on an object not yet constructed.
    const component::Effects effects = recorded.effects();
};

TEST_F(Theme, TwoTogglesComeBackAndStoreEachChoiceThroughTheEffects) {
    ASSERT_FALSE(dark_now());
    EXPECT_TRUE(apply_theme(true, effects));
    EXPECT_TRUE(dark_now());
    // The write is both listed by the recorder and found on disk, so the recording files pass it
    // through.
    EXPECT_EQ(stored_setting(), "(dark_theme:true)");
    // The same call again goes back to light and returns false, so the return value follows the
    // new style.
    EXPECT_FALSE(apply_theme(true, effects));
    EXPECT_FALSE(dark_now());
    EXPECT_EQ(stored_setting(), "(dark_theme:false)");
    const auto file = state::APP_DATA_DIR() / "config.ron";
    using Write = test::RecordingFiles::Write;
    // Exactly two writes, in toggle order, each with the whole file text.
    EXPECT_EQ(recorded.files.writes(),
              (std::vector<Write>{{file, "(dark_theme:true)"}, {file, "(dark_theme:false)"}}));
    EXPECT_TRUE(recorded.warning_box.texts().empty());
}

TEST_F(Theme, AToggleThatCannotBeStoredSaysSoAndStillSwitches) {
    const auto file = state::APP_DATA_DIR() / "config.ron";
    // Cleared first, so whatever an earlier case left at this path does not change the outcome.
    std::filesystem::remove_all(file);
    // A folder in the way of the file: no write replaces it, not even root's.
    std::filesystem::create_directories(file / "in the way");
    // The style still switches and the call returns true although the write failed.
    EXPECT_TRUE(apply_theme(true, effects));
    EXPECT_TRUE(dark_now());
    const auto shown = recorded.warning_box.texts();
    // Removed before the assertion, because a failed ASSERT returns at once and would leave the
    // folder blocking later cases.
    std::filesystem::remove_all(file);
    ASSERT_EQ(shown.size(), 1u);
    // Which setting is lost, over the system's reason, which names the file.
    EXPECT_TRUE(shown[0].starts_with(lang::tr("THEME_NOT_SAVED") + "\n" + file.string() + ": "))
        << shown[0];
    // A toggle that is stored says nothing.
    EXPECT_FALSE(apply_theme(true, effects));
    // The second toggle was stored, so no second box is added.
    EXPECT_EQ(recorded.warning_box.texts().size(), 1u);
    EXPECT_EQ(stored_setting(), "(dark_theme:false)");
}

// In German the sentence is German and the reason stays as the system gave it.
TEST_F(Theme, AToggleThatCannotBeStoredSaysWhatIsLostInTheUsersLanguage) {
    const auto file = state::APP_DATA_DIR() / "config.ron";
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file / "in the way");
    // Only the first toggle runs in German; English is back before the second, so the two boxes
    // differ in sentence and share the reason.
    lang::set_language(lang::Language::GER);
    apply_theme(true, effects);
    lang::set_language(lang::Language::ENG);
    apply_theme(true, effects);
    const auto shown = recorded.warning_box.texts();
    std::filesystem::remove_all(file);
    ASSERT_EQ(shown.size(), 2u);
    const std::string german =
        "Die Einstellung des Farbschemas wurde nicht gespeichert und geht beim Beenden des "
        "Programms verloren.\n";
    const std::string english =
        "The theme setting was not saved and will be lost when the program closes.\n";
    ASSERT_TRUE(shown[0].starts_with(german)) << shown[0];
    ASSERT_TRUE(shown[1].starts_with(english)) << shown[1];
    // Whatever follows the English sentence is the system's reason, which then must match what
    // follows the German one byte for byte.
    const std::string reason = shown[1].substr(english.size());
    EXPECT_TRUE(reason.starts_with(file.string() + ": ")) << reason;
    EXPECT_EQ(shown[0].substr(german.size()), reason);
}

TEST_F(Theme, FlipWithoutToggleLeavesTheSettingAlone) {
    // A dark setting in another layout; false applies it without toggling.
    std::ofstream(state::APP_DATA_DIR() / "config.ron", std::ios::trunc)
        << "Config(dark_theme:true)\n";
    EXPECT_TRUE(apply_theme(false, effects));
    EXPECT_TRUE(dark_now());
    EXPECT_EQ(stored_setting(), "Config(dark_theme:true)\n");
    EXPECT_TRUE(recorded.files.writes().empty());
}

TEST_F(Theme, SheetsStackAndTheNewestWins) {
    Gtk::Window window;
    Gtk::Box column(Gtk::Orientation::VERTICAL);
    Gtk::Box group, inside;
    group.add_css_class("group");
    inside.set_size_request(30, 30);  // transparent: the group's background shows through
    group.append(inside);
    Gtk::TextView text;
    text.set_size_request(40, 40);
    column.append(group);
    column.append(text);
    window.set_child(column);
    window.present();

    // The group's minimum width: its 30-pixel child plus 5 a side from the sheet loaded by
    // load_css, so 40 once that sheet is in force.
    auto margin_width = [&] {
        int min = 0, nat = 0, a = 0, b = 0;
        gtk_widget_measure(GTK_WIDGET(group.gobj()), GTK_ORIENTATION_HORIZONTAL, -1, &min, &nat, &a,
                           &b);
        return min;
    };
    // Waits for a real allocation, then samples the centre pixel; an empty snapshot gives -1,
    // which `same` never accepts.
    auto colour_of = [&](Gtk::Widget& w) {
        test::iterate_until([&] { return w.get_width() > 0; });
        auto pic = test::snapshot(GTK_WIDGET(w.gobj()));
        return pic.width > 0 ? pic.at(pic.width / 2, pic.height / 2)
                             : test::Picture::Rgb{-1, -1, -1};
    };
    auto same = [](test::Picture::Rgb c, int v) { return c.r == v && c.g == v && c.b == v; };

    // A new sheet reaches the widgets with the next frame; wait for it rather than for a time.
    auto settle = [](auto done) { test::iterate_until(done); };

    load_css();
    // Waits for both the margin and the text colour, since either could arrive first.
    settle([&] { return margin_width() == 30 + 2 * 5 && same(colour_of(text), 0xE6); });
    EXPECT_EQ(margin_width(), 30 + 2 * 5);
    auto light_group = colour_of(group), light_text = colour_of(text);
    EXPECT_TRUE(same(light_group, 0xc1)) << light_group.r;
    EXPECT_TRUE(same(light_text, 0xE6)) << light_text.r;

    // True here means dark, so the dark sheet now sits above the light one.
    ASSERT_TRUE(apply_theme(false, effects));
    settle([&] { return same(colour_of(text), 0x3a); });
    // The dark sheet lies on top: its colours win, the light sheet's margin stays.
    EXPECT_EQ(margin_width(), 30 + 2 * 5);
    auto dark_group = colour_of(group), dark_text = colour_of(text);
    EXPECT_TRUE(same(dark_group, 0x43)) << dark_group.r;
    EXPECT_TRUE(same(dark_text, 0x3a)) << dark_text.r;
    // Hidden so the window does not outlast the case on the display.
    window.hide();
}

}  // namespace
}  // namespace tvk310_exporter::app
