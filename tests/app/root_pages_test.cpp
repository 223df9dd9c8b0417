// The root's two pages under Xvfb with the four real screens: the client page at start, the main
// page once a client is shown, back again, and no page destroyed by a swap.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_model.hpp"
#include "app/gui_fixture.hpp"
#include "support/frames.hpp"
#include "root_support.hpp"
#include "tester_sim/simulator.hpp"
#include "selection/client_packages.hpp"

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

// A double click of the X pointer at (x, y) of `window`, as a user's hand gives it.
bool double_click(Gtk::Window& window, double x, double y) {
    double dx = 0, dy = 0;  // the window's shadow, inside its surface
    gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &dx, &dy);
    const std::string title = "pages-test-" + std::to_string(::getpid());
    window.set_title(title);  // xdotool finds the window by a title of its own
    gdk_display_sync(gdk_display_get_default());
    const std::string command = "xdotool search --sync --name " + title +
                                " mousemove --window %1 " + std::to_string(int(x + dx)) + " " +
                                std::to_string(int(y + dy)) + " click --repeat 2 --delay 80 1";
    return std::system(command.c_str()) == 0;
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

}  // namespace
}  // namespace tvk310_exporter::app
