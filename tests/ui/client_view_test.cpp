// The client list on a shown column view: rows, sorting, and the double click through the cell's
// click gesture against a recording receiver.
#include <glibmm/exceptionhandler.h>

#include "menus/client_selection.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"
#include "ui/column_views.hpp"
#include "ui/view_fixture.hpp"

namespace tvk310_exporter::ui {
namespace {

using test::iterate_for;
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

const std::vector<glib::ClientKey> KEYS = {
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
    iterate_for(std::chrono::milliseconds(30));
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
    iterate_for(std::chrono::milliseconds(30));
    EXPECT_EQ(received.size(), 2u);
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
