// The root's two pages under Xvfb with the four real screens: the client page at start, the main
// page once a client is shown, back again, and no page destroyed by a swap.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/app_model.hpp"
#include "app/gui_fixture.hpp"
#include "root_support.hpp"
#include "selection/client_packages.hpp"
#include "state/state.hpp"
#include "support/frames.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::app {
namespace {

class IdleWorker : public Worker {
  public:
    void send(WorkerMsg) override {}
};

guint rows(Gtk::ColumnView& view) {
    auto* model = gtk_column_view_get_model(view.gobj());
    return model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
}

// The handle of a paned, in the coordinates of its window: where the user drags it.
graphene_rect_t handle_in_window(Gtk::Paned& paned) {
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    for (GtkWidget* c = gtk_widget_get_first_child(GTK_WIDGET(paned.gobj())); c;
         c = gtk_widget_get_next_sibling(c)) {
        if (c == gtk_paned_get_start_child(paned.gobj()) ||
            c == gtk_paned_get_end_child(paned.gobj()))
            continue;
        if (!gtk_widget_compute_bounds(c, GTK_WIDGET(gtk_widget_get_root(c)), &bounds))
            bounds = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    }
    return bounds;
}

// The vertical middle of the `row`th row of `view` in its window's coordinates; -1 when the
// row has no widget.
double row_middle(Gtk::ColumnView& view, guint row) {
    GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(view.gobj()));  // after the header
    GtkWidget* widget = gtk_widget_get_first_child(list);
    for (guint i = 0; i < row && widget; ++i) widget = gtk_widget_get_next_sibling(widget);
    graphene_rect_t bounds;
    if (!widget ||
        !gtk_widget_compute_bounds(widget, GTK_WIDGET(gtk_widget_get_root(list)), &bounds))
        return -1;
    return bounds.origin.y + bounds.size.height / 2;
}

// The X pointer moved to (x, y) of `window`, then `then` (xdotool's words), as a user's hand
// gives it. With `live`, the window draws and lays out between the pointer's events, as it does
// under a user's hand; otherwise it takes them all at once when they are over.
bool pointer(Gtk::Window& window, double x, double y, const std::string& then, bool live = false) {
    double dx = 0, dy = 0;  // the window's shadow, inside its surface
    gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &dx, &dy);
    const std::string title = "pages-test-" + std::to_string(::getpid());
    window.set_title(title);  // xdotool finds the window by a title of its own
    gdk_display_sync(gdk_display_get_default());
    const std::string command = "xdotool search --sync --name " + title +
                                " mousemove --window %1 " + std::to_string(int(x + dx)) + " " +
                                std::to_string(int(y + dy)) + " " + then;
    if (!live) return std::system(command.c_str()) == 0;
    std::atomic<int> status{-1};
    std::atomic<bool> done{false};
    std::thread hand([&] {
        status = std::system(command.c_str());
        done = true;
    });
    const bool over = test::iterate_until([&] { return done.load(); });
    hand.join();
    return over && status == 0;
}

// A double click of the X pointer at (x, y) of `window`.
bool double_click(Gtk::Window& window, double x, double y, bool live = false) {
    return pointer(window, x, y, "click --repeat 2 --delay 80 1", live);
}

class RootPages : public test::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        lang::set_translations_for_testing(
            {{"DEFAULT_CLIENT", "Default client"}, {"APPLICATION_TITLE", "Exporter"}});
    }
    // The root with its four screens in a window shown, with a worker that does nothing.
    std::unique_ptr<component::Controller<AppModel>> shown_root() {
        AppSetup setup;
        setup.worker = [](ReplySender) { return std::make_unique<IdleWorker>(); };
        auto root = std::make_unique<component::Controller<AppModel>>(AppModel::create(setup),
                                                                      effects.effects());
        root->widgets().window->present();
        return root;
    }
    // Client 1 of the large set, its 701 auto tests listed on the main page.
    static void show_large_client(component::Controller<AppModel>& root) {
        auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };
        const auto large = tester_sim::large_packages();
        std::vector<models::autos::PackageHolder> packages;
        for (const auto& text : large.test_results)
            packages.push_back(models::autos::read_package(text).value());
        testing::internal::CaptureStdout();  // the auto test collection prints a line per test
        send(SetAutos{std::move(packages)});
        send(ClientsDownloaded{large.clients, true});
        const auto map = selection::parse_clients(large.clients).second;
        const auto client =
            std::find_if(map.begin(), map.end(), [](const auto& c) { return c.first.number == 1; });
        ASSERT_NE(client, map.end());
        send(SetClientDevices{client->first.label, client->second});
        send(SelectClient{client->first.label, client->second});
        auto& list = root.widgets().main_screen->widgets().tree->column_view;
        const bool listed = test::iterate_until([&] { return rows(list) == 701; });
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(listed);
    }
    test::RecordedEffects effects;
};

TEST_F(RootPages, ClientPageThenMainPageAndBackWithoutLosingAPage) {
    const auto shown = shown_root();
    auto& root = *shown;
    auto& w = root.widgets();
    auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };

    GtkWindow* window = GTK_WINDOW(w.window->gobj());
    std::array<GtkWidget*, 4> pages{
        w.client_header->widgets().root().gobj(), w.client_selection->widgets().root().gobj(),
        w.main_screen_header->widgets().root().gobj(), w.main_screen->widgets().root().gobj()};
    for (auto*& page : pages)
        g_object_add_weak_pointer(G_OBJECT(page), reinterpret_cast<gpointer*>(&page));
    auto shows = [&](GtkWidget* bar, GtkWidget* content) {
        return gtk_window_get_titlebar(window) == bar && gtk_window_get_child(window) == content;
    };
    auto client_page = [&] { return shows(pages[0], pages[1]); };
    auto main_page = [&] { return shows(pages[2], pages[3]); };
    EXPECT_EQ(std::string(gtk_window_get_title(window)), root.model().title);
    EXPECT_NE(root.model().title.find("Exporter"), std::string::npos);
    ASSERT_TRUE(client_page()) << "the window starts on the client page";

    send(SetAutos{test::default_auto_packages()});
    send(ClientsDownloaded{tester_sim::default_packages().clients, true});
    auto& clients = w.client_selection->widgets().tree->client_list;
    ASSERT_TRUE(test::iterate_until([&] { return rows(clients) == 3; }))
        << "the downloaded clients listed";

    const auto map = selection::parse_clients(tester_sim::default_packages().clients).second;
    const selection::ClientKey nord{1, "1 - Elektro Nord"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        send(SetClientDevices{nord.label, map.at(nord)});
        send(SelectClient{nord.label, map.at(nord)});
        ASSERT_TRUE(test::iterate_until(main_page));
        auto& autos = w.main_screen->widgets().tree->column_view;
        ASSERT_TRUE(test::iterate_until([&] { return rows(autos) == 2; }))
            << "the client's auto tests";
        EXPECT_EQ(w.main_screen_header->model().client_name, nord.label);

        send(ShowClient{false});
        ASSERT_TRUE(test::iterate_until(client_page));
        for (GtkWidget* page : pages) ASSERT_NE(page, nullptr) << "a page went with the swap";
        EXPECT_EQ(gtk_widget_get_parent(pages[2]), nullptr);
        EXPECT_EQ(gtk_widget_get_parent(pages[3]), nullptr);
        EXPECT_EQ(rows(clients), 3u) << "the client page kept its list";
    }
    EXPECT_TRUE(effects.warning_box.texts().empty());
    for (auto*& page : pages)
        if (page) g_object_remove_weak_pointer(G_OBJECT(page), reinterpret_cast<gpointer*>(&page));
}

// The theme buttons of both headers store the setting through the root's effects, and a store
// that fails is told through the effects' box.
TEST_F(RootPages, BothThemeButtonsWriteTheSettingThroughTheEffects) {
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                       ADW_COLOR_SCHEME_FORCE_LIGHT);
    const auto shown = shown_root();
    auto& w = shown->widgets();
    const auto file = state::APP_DATA_DIR() / "config.ron";
    using Write = test::RecordingFiles::Write;
    effects.files.take_written();
    g_signal_emit_by_name(w.client_header->widgets().tree->theme_button.gobj(), "clicked");
    EXPECT_EQ(effects.files.writes(), (std::vector<Write>{{file, "(dark_theme:true)"}}));
    g_signal_emit_by_name(w.main_screen_header->widgets().tree->theme_button.gobj(), "clicked");
    EXPECT_EQ(effects.files.writes(),
              (std::vector<Write>{{file, "(dark_theme:true)"}, {file, "(dark_theme:false)"}}));
    EXPECT_TRUE(effects.warning_box.texts().empty());

    // A folder in the way of the file: no write replaces it, not even root's.
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file / "in the way");
    for (Gtk::Button* button : {&w.client_header->widgets().tree->theme_button,
                                &w.main_screen_header->widgets().tree->theme_button})
        g_signal_emit_by_name(button->gobj(), "clicked");
    const auto told = effects.warning_box.texts();
    std::filesystem::remove_all(file);
    ASSERT_EQ(told.size(), 2u);
    for (const auto& text : told)
        EXPECT_TRUE(text.starts_with(lang::tr("THEME_NOT_SAVED") + "\n" + file.string() + ": "))
            << text;
}

// A message that leaves the page as it is must not take the page out of the window and put it
// back: that unrealizes and realizes every widget of it, hundreds of list rows with a large
// client, on every keystroke of the search.
TEST_F(RootPages, AMessageThatKeepsThePageLeavesItsWidgetsInTheWindow) {
    const auto shown = shown_root();
    auto& root = *shown;
    auto& w = root.widgets();
    auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };
    send(SetAutos{test::default_auto_packages()});
    send(ClientsDownloaded{tester_sim::default_packages().clients, true});
    const auto map = selection::parse_clients(tester_sim::default_packages().clients).second;
    const selection::ClientKey nord{1, "1 - Elektro Nord"};
    send(SetClientDevices{nord.label, map.at(nord)});
    send(SelectClient{nord.label, map.at(nord)});
    auto& autos = w.main_screen->widgets().tree->column_view;
    ASSERT_TRUE(test::iterate_until([&] { return rows(autos) == 2; }));

    struct Taken {
        int bar = 0, page = 0;
    } taken;
    auto count = [](GtkWidget* widget, int* n) {
        g_signal_connect(widget, "unrealize",
                         G_CALLBACK(+[](GtkWidget*, gpointer n) { ++*static_cast<int*>(n); }), n);
    };
    count(w.main_screen_header->widgets().root().gobj(), &taken.bar);
    count(w.main_screen->widgets().root().gobj(), &taken.page);
    const auto handled = root.handled();
    send(ToMainScreen{menus::main_screen::Search{"m-1"}});
    send(ToMainScreen{menus::main_screen::Search{""}});
    send(ToMainScreenHeader{headers::main_screen_header::SetClientName{nord.label}});
    ASSERT_TRUE(test::iterate_until([&] { return root.handled() >= handled + 3; }));
    ASSERT_TRUE(test::caught_up());
    EXPECT_EQ(taken.bar, 0) << "the header bar was taken out of the window";
    EXPECT_EQ(taken.page, 0) << "the page was taken out of the window";
    EXPECT_EQ(rows(autos), 2u);
}

// A pane's handle takes the pointer only while both its sides show: after BACK and the client
// opened again, the auto list fills the width where the handle stood beside the auto panels, and
// a double click at every point of that stripe opens the row. The same for the step list after
// another auto test hid the step panels.
TEST_F(RootPages, ARowOpensWhereAHiddenPanesHandleStood) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    const auto shown = shown_root();
    auto& root = *shown;
    auto& w = root.widgets();
    auto send = [&](AppMsg msg) { root.sender().emit(std::move(msg)); };
    auto& screen = *w.main_screen;
    auto& tree = *screen.widgets().tree;
    send(SetAutos{test::default_auto_packages()});
    send(ClientsDownloaded{tester_sim::default_packages().clients, true});
    const auto map = selection::parse_clients(tester_sim::default_packages().clients).second;
    const selection::ClientKey nord{1, "1 - Elektro Nord"};
    auto open_client = [&] {
        send(SetClientDevices{nord.label, map.at(nord)});
        send(SelectClient{nord.label, map.at(nord)});
        ASSERT_TRUE(test::iterate_until([&] {
            return gtk_window_get_child(GTK_WINDOW(w.window->gobj())) ==
                       GTK_WIDGET(screen.widgets().root().gobj()) &&
                   rows(tree.column_view) == 2 && !tree.auto_panels.get_visible();
        }));
        ASSERT_TRUE(test::next_frame(*w.window));
    };
    auto activate = [&](Gtk::ColumnView& view, guint row) {
        ASSERT_TRUE(test::handled_and_drawn(
            screen, [&] { g_signal_emit_by_name(view.gobj(), "activate", row); }, *w.window));
    };
    auto back = [&] {
        send(ShowClient{false});
        ASSERT_TRUE(test::iterate_until([&] {
            return gtk_window_get_child(GTK_WINDOW(w.window->gobj())) ==
                   GTK_WIDGET(w.client_selection->widgets().root().gobj());
        }));
    };
    const auto wait = std::chrono::seconds(3);

    open_client();
    activate(tree.column_view, 0);
    ASSERT_TRUE(tree.auto_panels.get_mapped());
    const graphene_rect_t handle = handle_in_window(tree.upper_paned);
    ASSERT_GT(handle.size.width, 0.f);
    for (int x = static_cast<int>(handle.origin.x);
         x <= static_cast<int>(handle.origin.x + handle.size.width); ++x) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        back();
        open_client();
        const double y = row_middle(tree.column_view, 1);
        ASSERT_GT(y, 0);
        ASSERT_TRUE(double_click(*w.window, x, y));
        EXPECT_TRUE(
            test::iterate_until([&] { return screen.model().converted_auto.has_value(); }, wait))
            << "the double click opened no auto test";
        EXPECT_EQ(screen.model().selected_auto_index, 1);
        ASSERT_TRUE(test::next_frame(*w.window));
    }

    // The step panels shown beside the step list, then hidden by another auto test.
    activate(tree.column_view, 0);
    activate(tree.step_view, 0);
    ASSERT_TRUE(tree.step_panels.get_mapped());
    const graphene_rect_t step_handle = handle_in_window(tree.lower_paned);
    ASSERT_GT(step_handle.size.width, 0.f);
    activate(tree.column_view, 1);
    activate(tree.column_view, 0);
    ASSERT_FALSE(tree.step_panels.get_visible());
    ASSERT_GT(rows(tree.step_view), 1u);
    // The step list lies below the environment: scrolled into view, and a row of it in view.
    auto scrolled = tree.steps_scroller.get_vadjustment();
    scrolled->set_value(scrolled->get_upper());
    ASSERT_TRUE(test::next_frame(*w.window));
    graphene_rect_t in_view;
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(tree.steps_scroller.gobj()),
                                          GTK_WIDGET(w.window->gobj()), &in_view));
    guint row = 1;
    double y = -1;
    for (; row < rows(tree.step_view); ++row) {
        y = row_middle(tree.step_view, row);
        if (y > in_view.origin.y + 20 && y < in_view.origin.y + in_view.size.height - 20) break;
    }
    ASSERT_LT(row, rows(tree.step_view)) << "no step row in view";
    ASSERT_TRUE(double_click(*w.window, step_handle.origin.x + step_handle.size.width / 2, y));
    EXPECT_TRUE(test::iterate_until([&] { return screen.model().selected_step.has_value(); }, wait))
        << "the double click opened no step";
    EXPECT_EQ(screen.model().selected_step_index, row);
}

// The auto list's rows reach its lower and right edges, under the overlay scrollbars: a double
// click on the last row in view within its lowest pixels, or on a row at its right end, opens
// it while the scrollbar there is folded; once the pointer has rested there and the scrollbar has
// unfolded, a click there scrolls and opens nothing.
TEST_F(RootPages, ARowOpensUnderAFoldedScrollbarAndAnUnfoldedOneScrolls) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    const auto root = shown_root();
    auto& w = root->widgets();
    auto& screen = *w.main_screen;
    auto& tree = *screen.widgets().tree;
    ASSERT_NO_FATAL_FAILURE(show_large_client(*root));
    auto open_first = [&] {
        ASSERT_TRUE(test::handled_and_drawn(
            screen, [&] { g_signal_emit_by_name(tree.column_view.gobj(), "activate", 0); },
            *w.window));
        ASSERT_EQ(screen.model().selected_auto_index, 0);
    };
    // With the auto panels beside it the list is narrower than its columns: both scrollbars.
    open_first();
    ASSERT_TRUE(tree.auto_panels.get_mapped());
    auto& scroller = tree.auto_scroller;
    auto v = scroller.get_vadjustment(), h = scroller.get_hadjustment();
    ASSERT_GT(h->get_upper(), h->get_page_size() + 50);
    ASSERT_GT(v->get_upper(), v->get_page_size() * 4);
    GtkWidget* hbar = gtk_scrolled_window_get_hscrollbar(scroller.gobj());
    GtkWidget* vbar = gtk_scrolled_window_get_vscrollbar(scroller.gobj());
    ASSERT_TRUE(gtk_widget_get_mapped(hbar));
    const double row_height = [&] {
        graphene_rect_t b;
        GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(tree.column_view.gobj()));
        GtkWidget* row = gtk_widget_get_first_child(list);
        return row && gtk_widget_compute_bounds(row, list, &b) ? b.size.height : 0.f;
    }();
    ASSERT_GT(row_height, 10.0);
    // Scrolled half way down so that row `last` ends at the list's lower edge.
    const auto last = static_cast<std::int64_t>(v->get_upper() / 2 / row_height);
    graphene_rect_t area;  // the list's scroller in the window, once placed
    auto place = [&] {
        h->set_value(0);
        v->set_value((last + 1) * row_height - v->get_page_size());
        ASSERT_TRUE(test::next_frame(*w.window));
        ASSERT_TRUE(test::next_frame(*w.window));
        ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(scroller.gobj()),
                                              GTK_WIDGET(w.window->gobj()), &area));
    };
    auto x_of = [&](double from_left) {
        return from_left >= 0 ? area.origin.x + from_left
                              : area.origin.x + area.size.width + from_left;
    };
    auto y_of = [&](double above_bottom) {
        return area.origin.y + area.size.height - above_bottom;
    };
    auto folded = [&] {
        return !gtk_widget_has_css_class(hbar, "hovering") &&
               !gtk_widget_has_css_class(vbar, "hovering");
    };
    // The pointer away in the middle of the list, where no scrollbar unfolds.
    auto away = [&] {
        ASSERT_TRUE(pointer(*w.window, area.origin.x + area.size.width / 2,
                            area.origin.y + area.size.height / 2, ""));
        ASSERT_TRUE(test::iterate_until(folded, std::chrono::seconds(5)));
    };
    const auto wait = std::chrono::seconds(3);

    // Where the pointer double-clicks: from the list's left edge (from its right edge when
    // negative), above its lower edge, and the row there.
    struct Case {
        const char* where;
        double x, above_bottom;
        std::int64_t row;
    };
    const Case cases[] = {
        {"lowest pixel", 100, 1, last},
        {"7 px above the lower edge", 100, 7, last},
        {"14 px above the lower edge", 100, 14, last},
        {"lower right corner", -2, 2, last},
        {"right edge", -2, 3.5 * row_height, last - 3},
        {"8 px left of the right edge", -8, 5.5 * row_height, last - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        open_first();
        place();
        away();
        ASSERT_TRUE(double_click(*w.window, x_of(c.x), y_of(c.above_bottom)));
        EXPECT_TRUE(
            test::iterate_until([&] { return screen.model().selected_auto_index == c.row; }, wait))
            << "the double click opened row " << screen.model().selected_auto_index;
        EXPECT_TRUE(screen.model().converted_auto.has_value());
    }

    // The pointer rests where the scrollbar is until it has unfolded: a click on its trough,
    // away from its slider, scrolls the list and opens nothing.
    struct Bar {
        const char* which;
        GtkWidget* bar;
        Glib::RefPtr<Gtk::Adjustment> adjustment;
        double x, above_bottom;
    };
    const Bar bars[] = {
        {"horizontal", hbar, h, -40, 4},
        {"vertical", vbar, v, -4, 4 * row_height},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.which);
        open_first();
        place();
        away();
        const double before = b.adjustment->get_value();
        ASSERT_TRUE(pointer(*w.window, x_of(b.x), y_of(b.above_bottom), ""));
        ASSERT_TRUE(
            test::iterate_until([&] { return gtk_widget_has_css_class(b.bar, "hovering"); }, wait));
        test::iterate_until([] { return false; }, std::chrono::milliseconds(800));
        ASSERT_TRUE(pointer(*w.window, x_of(b.x), y_of(b.above_bottom), "click 1"));
        EXPECT_TRUE(test::iterate_until([&] { return b.adjustment->get_value() != before; }, wait))
            << "the click on the unfolded scrollbar did not scroll";
        test::iterate_until([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(screen.model().selected_auto_index, 0) << "the click reached a row";
    }
}

// The first press of a double click on a row that shows only in part moves the focus to it,
// which scrolls it fully into view under the pointer: the second press lands on the row
// elsewhere, and the double click still opens the row the user saw. The auto list, at the lowest
// pixels of the last row it shows and at the top of the first one, once the focus is on another
// row (the clicks live, so that the list scrolls between them as under a user's hand).
TEST_F(RootPages, ADoubleClickOnARowInPartInViewOpensIt) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    const auto root = shown_root();
    auto& w = root->widgets();
    auto& screen = *w.main_screen;
    auto& tree = *screen.widgets().tree;
    ASSERT_NO_FATAL_FAILURE(show_large_client(*root));
    auto activate = [&](Gtk::ColumnView& view, guint row) {
        ASSERT_TRUE(test::handled_and_drawn(
            screen, [&] { g_signal_emit_by_name(view.gobj(), "activate", row); }, *w.window));
    };
    const auto wait = std::chrono::seconds(3);
    auto row_height = [](Gtk::ColumnView& view) {
        graphene_rect_t b;
        GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(view.gobj()));
        GtkWidget* row = gtk_widget_get_first_child(list);
        return row && gtk_widget_compute_bounds(row, list, &b) ? double(b.size.height) : 0.0;
    };
    // The pointer away from the rows, in the window's title bar, and the list placed anew.
    auto away = [&] { ASSERT_TRUE(pointer(*w.window, 200, 10, "")); };

    // Where the pointer double-clicks: `shown` px of the row in view, at its lower edge (the
    // list's lower edge) or its upper one (the list's upper edge), `from_edge` px inside.
    struct Case {
        const char* where;
        bool at_bottom;
        double shown, from_edge;
    };
    const Case cases[] = {
        {"lowest pixel, half the row shown", true, 0.5, 1},
        {"5 px above the lower edge, half the row shown", true, 0.5, 5},
        {"5 px above the lower edge, 8 px of the row shown", true, -8, 5},
        {"3 px below the upper edge, half the row shown", false, 0.5, 3},
    };

    // The auto list, with the auto panels beside it.
    activate(tree.column_view, 0);
    ASSERT_TRUE(tree.auto_panels.get_mapped());
    {
        auto v = tree.auto_scroller.get_vadjustment();
        const double height = row_height(tree.column_view);
        ASSERT_GT(height, 10.0);
        ASSERT_GT(v->get_upper(), v->get_page_size() * 4);
        graphene_rect_t area;  // the rows' area in the window: below the header
        GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(tree.column_view.gobj()));
        // Half way down, with row `row` cut at the edge.
        const auto row = static_cast<std::int64_t>(v->get_upper() / 2 / height);
        auto place = [&](const Case& c) {
            const double shown = c.shown > 0 ? c.shown * height : -c.shown;
            v->set_value(c.at_bottom ? (row + 1) * height - v->get_page_size() - (height - shown)
                                     : row * height + (height - shown));
            ASSERT_TRUE(test::next_frame(*w.window));
            ASSERT_TRUE(test::next_frame(*w.window));
            ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(tree.auto_scroller.gobj()),
                                                  GTK_WIDGET(w.window->gobj()), &area));
            graphene_rect_t rows_area;
            ASSERT_TRUE(gtk_widget_compute_bounds(list, GTK_WIDGET(w.window->gobj()), &rows_area));
            area.size.height -= rows_area.origin.y - area.origin.y;
            area.origin.y = rows_area.origin.y;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.where);
            activate(tree.column_view, 0);
            // The user opens a row in full view first, which takes the focus there.
            place(c);
            const std::int64_t other = c.at_bottom ? row - 4 : row + 4;
            const double middle = (c.shown > 0 ? c.shown * height : -c.shown) + 3.5 * height;
            ASSERT_TRUE(double_click(
                *w.window, area.origin.x + 100,
                c.at_bottom ? area.origin.y + area.size.height - middle : area.origin.y + middle,
                true));
            ASSERT_TRUE(test::iterate_until(
                [&] { return screen.model().selected_auto_index == other; }, wait));
            place(c);
            away();
            ASSERT_TRUE(double_click(*w.window, area.origin.x + 100,
                                     c.at_bottom ? area.origin.y + area.size.height - c.from_edge
                                                 : area.origin.y + c.from_edge,
                                     true));
            EXPECT_TRUE(test::iterate_until(
                [&] { return screen.model().selected_auto_index == row; }, wait))
                << "the double click opened row " << screen.model().selected_auto_index
                << " instead of " << row;
        }
    }
}

}  // namespace
}  // namespace tvk310_exporter::app
