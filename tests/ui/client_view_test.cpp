// The client list on a shown column view: rows, sorting, and the double click through the cell's
// click gesture against a recording receiver.
#include <glibmm/exceptionhandler.h>

#include <unistd.h>

#include <cstdlib>

#include <fmt/format.h>

#include "menus/client_selection.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"
#include "support/frames.hpp"
#include "ui/open_client_row.hpp"
#include "ui/tables.hpp"
#include "ui/view_fixture.hpp"

namespace tvk310_exporter::ui {
namespace {

using test::iterate_until;

namespace cs = menus::client_selection;

class ClientView : public test::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (IsSkipped()) return;
        receiver = std::make_unique<component::Receiver<menus::ClientSelectionMsg>>(
            [this](menus::ClientSelectionMsg&& msg) { received.push_back(std::move(msg)); });
        state::SELECTED_CLIENT().set("");
    }
    void TearDown() override {
        ViewTest::TearDown();
        receiver.reset();
    }

    // What the client selection screen gives its cells, sending to the recording receiver.
    ClientPressed pressed() { return menus::client_pressed(receiver->sender()); }

    // The gesture of the cell whose label shows `text`.
    GtkGesture* gesture_of(const std::string& text) {
        for (GtkLabel* label : cell_labels()) {
            if (gtk_label_get_text(label) != text) continue;
            GtkWidget* box = gtk_widget_get_parent(GTK_WIDGET(label));
            GListModel* controllers = gtk_widget_observe_controllers(box);
            GtkGesture* found = nullptr;
            for (guint i = 0; i < g_list_model_get_n_items(controllers) && !found; ++i) {
                auto* c = G_OBJECT(g_list_model_get_item(controllers, i));
                if (GTK_IS_GESTURE_CLICK(c)) found = GTK_GESTURE(c);
                g_object_unref(c);
            }
            g_object_unref(controllers);
            return found;
        }
        return nullptr;
    }
    void press(const std::string& text, int n_press) {
        GtkGesture* gesture = gesture_of(text);
        ASSERT_NE(gesture, nullptr) << text;
        g_signal_emit_by_name(gesture, "pressed", n_press, 1.0, 1.0);
    }

    std::unique_ptr<component::Receiver<menus::ClientSelectionMsg>> receiver;
    std::vector<menus::ClientSelectionMsg> received;
};

const std::vector<selection::ClientKey> KEYS = {
    {-1, "Default client"}, {0, "x - C"}, {5, "5 - Smith & Sons <b>\"1\"</b>"}, {10, "10 - B"}};

TEST_F(ClientView, OneSortableColumnOfLabelsAsWritten) {
    build_client_view(KEYS, *view, true, pressed());
    settle();
    EXPECT_EQ(chain(),
              (std::vector<std::string>{"GtkSingleSelection", "GtkSortListModel",
                                        "GtkSingleSelection", "GListStore", "GtkStringObject"}));
    ASSERT_EQ(columns().size(), 1u);
    EXPECT_EQ(columns()[0], (ColumnFacts{"Client", true, true, true}));
    std::multiset<std::string> labels;
    for (GtkLabel* label : cell_labels()) labels.insert(gtk_label_get_text(label));
    EXPECT_EQ(labels, (std::multiset<std::string>{"Default client", "x - C",
                                                  "5 - Smith & Sons <b>\"1\"</b>", "10 - B"}));
    gtk_column_view_sort_by_column(view->gobj(), column(0), GTK_SORT_ASCENDING);
    settle();
    EXPECT_EQ(
        shown("string"),
        (std::vector<std::string>{"10 - B", "5 - Smith &amp; Sons &lt;b&gt;&quot;1&quot;&lt;/b&gt;",
                                  "Default client", "x - C"}));
}

TEST_F(ClientView, DoubleClickStoresTheLabelAndSendsTheShownPosition) {
    build_client_view(KEYS, *view, true, pressed());
    gtk_column_view_sort_by_column(view->gobj(), column(0), GTK_SORT_DESCENDING);
    settle();
    test::ScopedCapture log;
    const std::string smith = "5 - Smith & Sons <b>\"1\"</b>";
    press(smith, 1);
    ASSERT_TRUE(test::caught_up());
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "");

    press(smith, 2);
    ASSERT_TRUE(iterate_until([&] { return received.size() >= 2; }));
    EXPECT_EQ(state::SELECTED_CLIENT().get(), smith);
    // Descending: x - C, Default client, 5 - Smith..., 10 - B.
    ASSERT_TRUE(std::holds_alternative<cs::SelectClient>(received[0]));
    EXPECT_EQ(std::get<cs::SelectClient>(received[0]).position, 2u);
    EXPECT_TRUE(std::holds_alternative<cs::OpenSelectedClient>(received[1]));
    const std::string target = "tvk310_exporter::ui::utils";
    EXPECT_EQ(log->messages(target, spdlog::level::info),
              (std::vector<std::string>{"Client " + smith + " has been pressed!"}));
    EXPECT_EQ(log->messages(target, spdlog::level::debug),
              (std::vector<std::string>{"Selecting client 2...", "Opening selected client..."}));

    press("Default client", 3);
    ASSERT_TRUE(test::caught_up());
    EXPECT_EQ(received.size(), 2u);
}

// A double click from the X server reaches both the cell's gesture and the row's own one, and the
// row's opens it through the view's activation (Enter's path): the row is opened once.
TEST_F(ClientView, RealDoubleClickOpensTheRowOnceThoughTheViewActivatesRowsToo) {
    if (std::string(G_OBJECT_TYPE_NAME(gdk_display_get_default())) != "GdkX11Display")
        GTEST_SKIP() << "needs an X display to click on";
    const std::string title = fmt::format("client double click {}", getpid());
    window->set_title(title);  // for xdotool to find it
    build_client_view(KEYS, *view, true, pressed());
    view->signal_activate().connect([this, on_pressed = pressed()](guint position) {
        on_client_activated(*view, position, on_pressed);
    });
    settle();
    GtkLabel* label = nullptr;
    for (GtkLabel* l : cell_labels())
        if (std::string(gtk_label_get_text(l)) == "10 - B") label = l;
    ASSERT_NE(label, nullptr);
    const graphene_point_t inside{3.f, 3.f};
    graphene_point_t at;
    ASSERT_TRUE(
        gtk_widget_compute_point(GTK_WIDGET(label), GTK_WIDGET(window->gobj()), &inside, &at));
    double dx = 0, dy = 0;  // the window's shadow around it
    gtk_native_get_surface_transform(GTK_NATIVE(window->gobj()), &dx, &dy);
    // A loaded machine may space the two clicks wider than the usual double-click time.
    GtkSettings* settings = gtk_settings_get_default();
    int double_click_ms = 0;
    g_object_get(settings, "gtk-double-click-time", &double_click_ms, nullptr);
    g_object_set(settings, "gtk-double-click-time", 5000, nullptr);
    const std::string click = fmt::format(
        "timeout 60 xdotool search --sync --name '^{}$' mousemove --sync --window %1 {} {} "
        "click --repeat 2 --delay 50 1",
        title, static_cast<int>(at.x + dx), static_cast<int>(at.y + dy));
    const int status = std::system(click.c_str());
    const bool opened = iterate_until([&] { return received.size() >= 2; });
    g_object_set(settings, "gtk-double-click-time", double_click_ms, nullptr);
    ASSERT_EQ(status, 0) << click;
    ASSERT_TRUE(opened) << "the double click opened nothing";
    // The press that opened the row was handled whole before the check above: nothing else is
    // on its way.
    ASSERT_TRUE(test::caught_up());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<cs::SelectClient>(received[0]));
    EXPECT_TRUE(std::holds_alternative<cs::OpenSelectedClient>(received[1]));
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "10 - B");
}

// Enter on a row (the view's activation) takes the label of the row shown at that position: its
// text without markup, after sorting.
TEST_F(ClientView, ActivationStoresTheShownRowsLabelAndSendsItsPosition) {
    build_client_view(KEYS, *view, true, pressed());
    gtk_column_view_sort_by_column(view->gobj(), column(0), GTK_SORT_DESCENDING);
    settle();
    test::ScopedCapture log;
    // Descending: x - C, Default client, 5 - Smith..., 10 - B.
    on_client_activated(*view, 2, pressed());
    ASSERT_TRUE(iterate_until([&] { return received.size() >= 2; }));
    const std::string smith = "5 - Smith & Sons <b>\"1\"</b>";
    EXPECT_EQ(state::SELECTED_CLIENT().get(), smith);
    ASSERT_TRUE(std::holds_alternative<cs::SelectClient>(received[0]));
    EXPECT_EQ(std::get<cs::SelectClient>(received[0]).position, 2u);
    EXPECT_TRUE(std::holds_alternative<cs::OpenSelectedClient>(received[1]));
    EXPECT_EQ(log->messages("tvk310_exporter::ui::utils", spdlog::level::info),
              (std::vector<std::string>{"Client " + smith + " has been pressed!"}));

    on_client_activated(*view, 4, pressed());  // past the last row
    ASSERT_TRUE(test::caught_up());
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(state::SELECTED_CLIENT().get(), smith);
}

// A recycled cell shows the new row's text, and a double click stores that text.
TEST_F(ClientView, RebuiltListShowsAndStoresTheNewLabels) {
    build_client_view({{12, "12 - Acme"}}, *view, true, pressed());
    settle();
    build_client_view({{5, "5 - Smith & Sons"}}, *view, false, pressed());
    settle();
    ASSERT_EQ(cell_labels().size(), 1u);
    EXPECT_STREQ(gtk_label_get_text(cell_labels()[0]), "5 - Smith & Sons");
    press("5 - Smith & Sons", 2);
    ASSERT_TRUE(iterate_until([&] { return received.size() >= 2; }));
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "5 - Smith & Sons");
}

TEST_F(ClientView, SendToAScreenThatIsGoneReachesTheExceptionHandler) {
    build_client_view(KEYS, *view, true, pressed());
    settle();
    receiver.reset();
    std::string caught;
    auto handler = Glib::add_exception_handler([&caught] {
        try {
            throw;
        } catch (const component::ReceiverDropped& e) {
            caught = e.what();
        }
    });
    press("10 - B", 2);
    handler.disconnect();
    EXPECT_EQ(caught, "Receiver was dropped!");
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "10 - B");
}

}  // namespace
}  // namespace tvk310_exporter::ui
