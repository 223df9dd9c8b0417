// The root's two pages under Xvfb with the four real screens: the client page at start, the main
// page once a client is shown, back again, and no page destroyed by a swap.
#include <array>
#include <memory>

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

}  // namespace
}  // namespace tvk310_exporter::app
