// Pictures of the auto list and of the step, sub-result and limit tables in the light and the
// dark style, saved as PNG files in the build folder ("pictures/") to be looked at.
#include <filesystem>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/snapshot.hpp"
#include "support/frames.hpp"
#include "ui/auto_generator.hpp"
#include "ui/tables.hpp"
#include "ui/view_fixture.hpp"

namespace tvk310_exporter::ui {
namespace {

using test::iterate_until;

// Fills an auto list and step, sub-result and limit tables from fixture autos, one of them given
// texts with markup characters, in a single presented window. The window is drawn once in the
// forced light scheme and once in the forced dark one, and each drawing is saved as a PNG. Each
// picture must hold at least one clearly green pixel, and the dark picture's corner must be darker
// than the light one's. The fixture pins the translations to the view texts before each test, so
// the headings are fixed.
class Pictures : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        test::pin_translations(test::view_texts());
    }
};

// The tester texts with markup characters: shown as written.
models::autos::AutoWrapper ampersand_auto() {
    // Only the texts are changed, so the loop fixture's steps still convert; the machine's names
    // are set only when the fixture has a machine.
    auto w = test::fixture_auto("loop");
    w.auto_.code = "7 & 8";
    w.auto_.name = "Line <2> \"north\"";
    if (w.machine) {
        w.machine->name = "Smith & Sons <press>";
        w.machine->site.name = "Hall \"A\" & B";
        w.machine->location.name = "Bay <3>";
    }
    return w;
}

// The heading and the scroller are managed, so the box owns them and the view lives as long as the
// window's content does.
Gtk::ColumnView& add_view(Gtk::Box& box, const char* heading, int height) {
    auto* label = Gtk::make_managed<Gtk::Label>(heading);
    label->set_halign(Gtk::Align::START);
    box.append(*label);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_min_content_height(height);
    auto* view = Gtk::make_managed<Gtk::ColumnView>();
    view->set_show_column_separators(true);
    scroller->set_child(*view);
    box.append(*scroller);
    return *view;
}

TEST_F(Pictures, AutoListAndStepTablesLightAndDark) {
    std::vector<models::autos::AutoWrapper> autos = {ampersand_auto()};
    for (const auto& name : test::fixture_names()) autos.push_back(test::fixture_auto(name));
    auto converted = convert::convert_auto(ampersand_auto());
    ASSERT_FALSE(converted.measurements.empty());
    // The step with the most sub-results and limits.
    std::size_t pick = 0;
    // A strict greater-than keeps the first of equal steps: totals of 3, 5 and 5 pick index 1.
    for (std::size_t i = 0; i < converted.measurements.size(); ++i)
        if (converted.measurements[i].results.size() + converted.measurements[i].limits.size() >
            converted.measurements[pick].results.size() +
                converted.measurements[pick].limits.size())
            pick = i;
    convert::Measurement& step = converted.measurements[pick];
    // Only the first limit gets markup in its remarks; the extra limit is added even when the step
    // had none, so the limit table always has a row.
    if (!step.limits.empty()) step.limits.front().remarks = "Check \"A\" & <B>";
    convert::Limit extra;
    extra.number = 9;
    extra.name = "Umin";
    extra.value = "A & B \\/small\\/";
    extra.enabled = "YES";
    step.limits.push_back(extra);

    Gtk::Window window;
    window.set_default_size(1300, 1000);
    Gtk::Box box(Gtk::Orientation::VERTICAL, 4);
    window.set_child(box);
    Gtk::ColumnView& auto_view = add_view(box, "Auto tests", 300);
    Gtk::ColumnView& step_view = add_view(box, "Steps", 200);
    Gtk::ColumnView& result_view = add_view(box, "Sub-results", 120);
    Gtk::ColumnView& limit_view = add_view(box, "Limits", 120);
    build_auto_view(autos, auto_view, true);
    build_step_view(&converted, step_view, true);
    build_result_view(step, result_view, true);
    build_limit_view(&step, limit_view, true);
    window.present();

    const std::filesystem::path dir = std::filesystem::path(TVK_BINARY_DIR) / "pictures";
    std::filesystem::create_directories(dir);
    // Summed red, green and blue of the corner pixel: index 0 for light, 1 for dark.
    int background[2] = {0, 0};
    for (int dark = 0; dark < 2; ++dark) {
        adw_style_manager_set_color_scheme(
            adw_style_manager_get_default(),
            dark ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
        ASSERT_TRUE(test::next_frame(window));  // drawn in the new style
        const auto png = dir / (dark ? "tables_dark.png" : "tables_light.png");
        const test::Picture pic = test::snapshot(GTK_WIDGET(window.gobj()), png.string());
        ASSERT_GT(pic.width, 0);
        ASSERT_TRUE(std::filesystem::exists(png));
        // The step list shows passed and failed states in their colours.
        bool green = false;
        // Stops at the first match: a pixel of (30, 120, 40) counts as green, while (90, 120, 70)
        // does not.
        for (int y = 0; y < pic.height && !green; ++y)
            for (int x = 0; x < pic.width && !green; ++x) {
                const auto p = pic.at(x, y);
                green = p.g > 60 && p.g > 2 * p.r && p.g > 2 * p.b;
            }
        EXPECT_TRUE(green) << png;
        // Five pixels in from the bottom right, where the window's background shows rather than a
        // table.
        const auto corner = pic.at(pic.width - 5, pic.height - 5);
        background[dark] = corner.r + corner.g + corner.b;
    }
    EXPECT_LT(background[1], background[0]);
    // The style manager is shared, so the forced light scheme is put back after the dark picture.
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                       ADW_COLOR_SCHEME_FORCE_LIGHT);
}

}  // namespace
}  // namespace tvk310_exporter::ui
