// The screens rebuild a list only when its rows change: what each message builds, that what is
// shown after it is what a view built afresh from the same model shows, and that a list left
// alone keeps its scroll position and the row the user opened in view.
#include <gtk/gtk.h>

#include <unistd.h>

#include <cstdlib>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/window.h>

#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "menus/client_selection.hpp"
#include "menus/main_screen.hpp"
#include "menus/shown_fixture.hpp"
#include "models/autos.hpp"
#include "support/main_loop.hpp"
#include "support/recording_sender.hpp"
#include "ui/tables.hpp"
#include "ui/view_fixture.hpp"

namespace tvk310_exporter::menus {
namespace {

using Counts = ui::BuildCounts;
using models::autos::AutoWrapper;
using test::iterate_until;
namespace ms = main_screen;
namespace cs = client_selection;

// `n` auto tests "1".."n" on machines "M-1".."M-n"; the first has `steps` times the steps of
// the fixture, the others their own.
std::vector<AutoWrapper> numbered_autos(int n, int steps = 1) {
    const AutoWrapper base = test::fixture_auto("loop");
    std::vector<AutoWrapper> autos;
    for (int i = 1; i <= n; ++i) {
        AutoWrapper w = base;
        w.machine.reset();
        w.auto_.code = std::to_string(i);
        w.auto_.name = "Test " + std::to_string(i);
        w.auto_.device_code = "M-" + std::to_string(i);
        if (i == 1)
            for (int k = 1; k < steps; ++k)
                w.auto_.step_holder.insert(w.auto_.step_holder.end(),
                                           base.auto_.step_holder.begin(),
                                           base.auto_.step_holder.end());
        autos.push_back(std::move(w));
    }
    return autos;
}

// Every property of every row a view shows, in the order shown, its column titles and its
// selected row: what the user can see of a table.
struct Table {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    std::optional<guint> selected;
    bool operator==(const Table&) const = default;
};

Table table(Gtk::ColumnView& view) {
    Table t;
    GListModel* columns = gtk_column_view_get_columns(view.gobj());
    for (guint i = 0; i < g_list_model_get_n_items(columns); ++i) {
        auto* c = GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(columns, i));
        const char* title = gtk_column_view_column_get_title(c);
        t.titles.emplace_back(title ? title : "");
        g_object_unref(c);
    }
    GtkSelectionModel* model = gtk_column_view_get_model(view.gobj());
    if (model == nullptr) return t;
    if (GTK_IS_SINGLE_SELECTION(model))
        t.selected = gtk_single_selection_get_selected(GTK_SINGLE_SELECTION(model));
    for (guint i = 0; i < g_list_model_get_n_items(G_LIST_MODEL(model)); ++i) {
        GObject* row = G_OBJECT(g_list_model_get_item(G_LIST_MODEL(model), i));
        guint n = 0;
        GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(row), &n);
        std::vector<std::string> values;
        for (guint p = 0; p < n; ++p) {
            GValue value = G_VALUE_INIT;
            g_value_init(&value, specs[p]->value_type);
            g_object_get_property(row, specs[p]->name, &value);
            char* text = g_strdup_value_contents(&value);
            values.push_back(std::string(specs[p]->name) + "=" + text);
            g_free(text);
            g_value_unset(&value);
        }
        g_free(specs);
        g_object_unref(row);
        t.rows.push_back(std::move(values));
    }
    return t;
}

// The main screen as the user sees it: every table and text of a part that shows (a hidden
// part may keep what it showed last), and which parts show.
struct MainScreenSight {
    std::vector<Table> tables;
    std::vector<std::string> texts;
    std::vector<bool> shown;
    bool operator==(const MainScreenSight&) const = default;
};

bool showing(Gtk::Widget& w) { return gtk_widget_is_visible(w.gobj()); }

std::vector<Gtk::ColumnView*> lists(MainScreenView& t) {
    return {&t.column_view, &t.machine_view,   &t.auto_details_view,         &t.environment_view,
            &t.step_view,   &t.position_view,  &t.selected_step_view,        &t.result_view,
            &t.limit_view,  &t.parameter_view, &t.environmental_changes_view};
}
std::vector<Gtk::ColumnView*> lists(ClientSelectionView& t) { return {&t.client_list}; }

MainScreenSight sight(MainScreenView& t) {
    MainScreenSight s;
    for (Gtk::ColumnView* v : lists(t)) s.tables.push_back(showing(*v) ? table(*v) : Table{});
    for (Gtk::Label* l :
         {&t.memory_label, &t.description_label, &t.main_result_label, &t.remarks_label})
        s.texts.push_back(showing(*l) ? l->get_label() : "");
    s.texts.push_back(showing(t.main_result_expander) ? t.main_result_expander.get_label() : "");
    for (Gtk::Widget* w :
         {static_cast<Gtk::Widget*>(&t.auto_panels), static_cast<Gtk::Widget*>(&t.machine_view),
          static_cast<Gtk::Widget*>(&t.auto_details_view),
          static_cast<Gtk::Widget*>(&t.lower_paned), static_cast<Gtk::Widget*>(&t.step_panels)})
        s.shown.push_back(showing(*w));
    return s;
}

// A screen on its controller in a window; `send` returns once the message and what the screen
// sent itself are handled and the window has painted the result.
template <class C>
class Shown : public test::ShownComponent<C> {
  protected:
    void SetUp() override {
        test::GuiTest::SetUp();
        if (this->IsSkipped()) return;
        lang::set_translations_for_testing({{"NOT_SPECIFIED", "Not specified"}});
    }
    void start(int width, int height) {
        this->show(C{}, width, height);
        for (Gtk::ColumnView* list : lists(this->tree())) ui::count_builds(*list, &builds);
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(this->window->gobj()));
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer painted) {
                             ++*static_cast<unsigned*>(painted);
                         }),
                         &painted);
        handled();
    }
    void handled() {
        // The mailbox posts an idle source per batch, and a pass its own messages.
        ASSERT_TRUE(iterate_until([] { return !g_main_context_pending(nullptr); }));
        const unsigned before = painted;
        gtk_widget_queue_draw(GTK_WIDGET(this->window->gobj()));
        ASSERT_TRUE(iterate_until([&] { return painted > before; }));
        ASSERT_TRUE(iterate_until([] { return !g_main_context_pending(nullptr); }));
    }
    // The builds the message caused.
    Counts send(typename C::Input msg) {
        builds.clear();
        EXPECT_TRUE(this->controller->sender().send(std::move(msg)));
        handled();
        return std::exchange(builds, {});
    }
    // A row activated as a double click or Enter does it.
    Counts activate(Gtk::ColumnView& view, guint position) {
        builds.clear();
        g_signal_emit_by_name(view.gobj(), "activate", position);
        handled();
        return std::exchange(builds, {});
    }
    unsigned painted = 0;
    Counts builds;  // of the screen's own lists
};

using MainScreenRebuilds = Shown<MainScreen>;
using ClientListRebuilds = Shown<ClientSelection>;

// The step list with the auto-test panels beside it (no machine in these tests).
const Counts STEP_LIST = {
    {"build_auto_info_view", 1}, {"build_environment_view", 1}, {"build_step_view", 1}};
// The step panels without a step: the two tables that empty themselves.
const Counts NO_STEP = {{"build_parameter_view", 1}, {"build_limit_view", 1}};
const Counts STEP_PANELS = {{"build_selected_step_view", 1},
                            {"build_position_view", 1},
                            {"build_environment_changes_view", 1},
                            {"build_parameter_view", 1},
                            {"build_result_view", 1},
                            {"build_limit_view", 1}};
const Counts AUTO_LIST = {{"build_filtered_auto_view", 1}};
// A search shows other rows of the list it has.
const Counts REFILTER = {{"refilter_auto_view", 1}};

Counts plus(Counts a, const Counts& b) {
    for (const auto& [k, n] : b) a[k] += n;
    return a;
}

// Each message of the main screen: what it builds (its ListsRefreshed pass included), and that
// the screen then shows what a view built afresh from the same model shows.
TEST_F(MainScreenRebuilds, EachMessageBuildsWhatChangedAndShowsWhatAFreshViewShows) {
    start(1400, 900);
    const std::vector<AutoWrapper> autos = numbered_autos(12, 3);
    const std::vector<AutoWrapper> other = numbered_autos(2);
    auto step_hash = [&](std::size_t i) {
        return hash::calculate_hash(controller->model().converted_auto->measurements.at(i));
    };
    struct Case {
        const char* what;
        std::function<Counts()> act;
        Counts builds;
    };
    const Case cases[] = {
        // The first pass builds every table.
        {"first client's list", [&] { return send(ms::SetAutos{autos}); },
         plus(AUTO_LIST, NO_STEP)},
        {"the same list again", [&] { return send(ms::SetAutos{autos}); }, {}},
        {"auto test opened", [&] { return activate(tree().column_view, 0); },
         plus(STEP_LIST, NO_STEP)},
        {"the same auto test again", [&] { return activate(tree().column_view, 0); }, {}},
        {"step opened", [&] { return activate(tree().step_view, 1); }, STEP_PANELS},
        {"the same step again", [&] { return activate(tree().step_view, 1); }, {}},
        {"another step",
         [&] {
             return send(ms::SelectStep{"3", step_hash(2), 0, 2});
         },
         STEP_PANELS},
        {"a step hash that matches none",
         [&] {
             return send(ms::SelectStep{"9", 7, 0, 5});
         },
         {}},
        {"machine search keystroke", [&] { return send(ms::Search{"m-1"}); }, REFILTER},
        {"the same search", [&] { return send(ms::Search{"m-1"}); }, {}},
        {"search that matches nothing", [&] { return send(ms::Search{"zz"}); }, REFILTER},
        {"search cleared", [&] { return send(ms::Search{""}); }, REFILTER},
        {"export request",
         [&] {
             return send(ms::CreateReport{true, false});
         },
         {}},
        {"ListsRefreshed alone", [&] { return send(ms::ListsRefreshed{}); }, {}},
        {"another auto test", [&] { return activate(tree().column_view, 4); },
         plus(STEP_LIST, NO_STEP)},
        {"its step", [&] { return activate(tree().step_view, 0); }, STEP_PANELS},
        // The step list keeps its rows, hidden; the step panels empty.
        {"a row that selects nothing",
         [&] {
             return send(ms::SelectAuto{"99", "x", 2});
         },
         NO_STEP},
        {"another client's list", [&] { return send(ms::SetAutos{other}); }, AUTO_LIST},
        {"an auto test of it", [&] { return activate(tree().column_view, 1); },
         plus(STEP_LIST, NO_STEP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), c.builds);
        MainScreen::Widgets fresh;
        fresh.tree = std::make_unique<MainScreenView>();
        test::RecordingReceiver<MainScreenMsg> fresh_self;
        controller->model().view(fresh, fresh_self.sender());
        EXPECT_EQ(sight(tree()), sight(*fresh.tree));
    }
}

TEST_F(MainScreenRebuilds, StepActivationBuildsNoList) {
    start(1400, 900);
    send(ms::SetAutos{numbered_autos(30, 4)});
    activate(tree().column_view, 0);
    for (guint step : {0u, 3u, 7u}) {
        const Counts builds = activate(tree().step_view, step);
        for (const char* list :
             {"build_filtered_auto_view", "build_step_view", "build_auto_info_view",
              "build_environment_view", "build_machine_info_view"})
            EXPECT_EQ(builds.count(list), 0u) << list << " at step " << step;
        EXPECT_EQ(builds.at("build_selected_step_view"), 1u);
        EXPECT_EQ(controller->model().selected_step_index, step);
    }
}

// The expander titles are set on every pass, and GTK gives an expander a new label widget each
// time it is given a text, which the panels are then laid out again for: a pass keeps the label
// widget of every title whose text stays, and shows a new text when the translations change.
TEST_F(MainScreenRebuilds, APassKeepsTheTitlesWhoseTextsStay) {
    start(1400, 900);
    send(ms::SetAutos{numbered_autos(6, 2)});
    activate(tree().column_view, 0);
    activate(tree().step_view, 0);
    MainScreenView& t = tree();
    Gtk::Expander* const expanders[] = {&t.machine_expander,
                                        &t.auto_details_expander,
                                        &t.environment_expander,
                                        &t.steps_expander,
                                        &t.function_expander,
                                        &t.sub_results_expander,
                                        &t.limits_expander,
                                        &t.position_expander,
                                        &t.description_expander,
                                        &t.parameters_expander,
                                        &t.environmental_changes_expander,
                                        &t.remarks_expander};
    // Held, so that no new label can take the address of one let go.
    std::vector<Glib::RefPtr<Glib::Object>> labels;
    for (Gtk::Expander* e : expanders)
        labels.push_back(Glib::wrap(G_OBJECT(gtk_expander_get_label_widget(e->gobj())), true));
    auto same_labels = [&](const char* after, const Gtk::Expander* changed) {
        SCOPED_TRACE(after);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            GtkWidget* now = gtk_expander_get_label_widget(expanders[i]->gobj());
            if (expanders[i] == changed)
                EXPECT_NE(G_OBJECT(now), labels[i]->gobj()) << "title " << i;
            else
                EXPECT_EQ(G_OBJECT(now), labels[i]->gobj()) << "title " << i;
        }
    };
    send(ms::Search{"m-1"});
    send(ms::Search{""});
    same_labels("a search", nullptr);
    activate(tree().step_view, 1);
    same_labels("a step opened", nullptr);
    activate(tree().column_view, 1);
    same_labels("an auto test opened", nullptr);

    lang::set_translations_for_testing({{"NOT_SPECIFIED", "Not specified"}, {"STEPS", "Schritte"}});
    send(ms::ListsRefreshed{});
    EXPECT_EQ(t.steps_expander.get_label(), "Schritte");
    same_labels("a new translation of one title", &t.steps_expander);
}

double scrolled(Gtk::ScrolledWindow& s) { return s.get_vadjustment()->get_value(); }

// The label of a cell whose text is `text`, among the rows the view has made.
GtkWidget* cell_with(GtkWidget* widget, const std::string& text) {
    if (GTK_IS_LABEL(widget) && gtk_label_get_text(GTK_LABEL(widget)) == text) return widget;
    for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* found = cell_with(c, text)) return found;
    return nullptr;
}

// Where the cell showing `text` is, from the top of the scroller's visible part.
std::optional<double> cell_top(Gtk::ScrolledWindow& scroller, Gtk::ColumnView& view,
                               const std::string& text) {
    GtkWidget* cell = cell_with(GTK_WIDGET(view.gobj()), text);
    graphene_rect_t bounds;
    if (!cell || !gtk_widget_get_mapped(cell) ||
        !gtk_widget_compute_bounds(cell, GTK_WIDGET(scroller.gobj()), &bounds))
        return std::nullopt;
    return bounds.origin.y;
}

TEST_F(MainScreenRebuilds, ARowOpenedFarDownStaysInViewAndStepsKeepBothListsWhereTheyWere) {
    start(1400, 900);
    send(ms::SetAutos{numbered_autos(400, 40)});
    auto& autos_scroller = tree().auto_scroller;
    auto adjustment = autos_scroller.get_vadjustment();
    ASSERT_GT(adjustment->get_upper(), adjustment->get_page_size() * 10);
    adjustment->set_value(adjustment->get_upper() * 0.75);
    handled();
    const double autos_at = scrolled(autos_scroller);
    ASSERT_GT(autos_at, 0.0);

    // The row in the middle of what shows, far down; it stays where it is when it is opened.
    const auto far = static_cast<guint>((autos_at + adjustment->get_page_size() / 2) /
                                        adjustment->get_upper() * 400);
    const std::string name = "Test " + std::to_string(far + 1);
    const auto before = cell_top(autos_scroller, tree().column_view, name);
    ASSERT_TRUE(before) << name << " is not in view at three quarters of the list";
    activate(tree().column_view, far);
    ASSERT_TRUE(controller->model().converted_auto);
    EXPECT_EQ(controller->model().selected_auto->auto_.name, name);
    // The panels that appear beside and below take some of the list's height, and the list
    // keeps the row where it was as well as it can: it is still in view.
    EXPECT_GT(scrolled(autos_scroller), autos_at / 2) << "the list went back to its top";
    const auto after = cell_top(autos_scroller, tree().column_view, name);
    ASSERT_TRUE(after) << "the opened row went out of view";
    EXPECT_GE(*after, 0.0);
    EXPECT_LT(*after + 10, autos_scroller.get_height());

    // A long step list of auto test "1", scrolled; once its step panels show, opening steps
    // moves neither list.
    activate(tree().column_view, 0);
    activate(tree().step_view, 0);
    auto& steps_scroller = tree().steps_scroller;
    auto steps = steps_scroller.get_vadjustment();
    ASSERT_GT(steps->get_upper(), steps->get_page_size() * 2);
    adjustment->set_value(adjustment->get_upper() * 0.5);
    steps->set_value(steps->get_upper() * 0.5);
    handled();
    const double autos_now = scrolled(autos_scroller), steps_now = scrolled(steps_scroller);
    ASSERT_GT(steps_now, 0.0);
    for (guint step : {20u, 21u, 25u}) {
        activate(tree().step_view, step);
        ASSERT_TRUE(controller->model().selected_step);
        EXPECT_EQ(scrolled(autos_scroller), autos_now) << "step " << step;
        EXPECT_EQ(scrolled(steps_scroller), steps_now) << "step " << step;
    }
}

// The step list lies below the environment in one scroller, and GTK makes row widgets for some
// 200 rows only: scrolled further down, every part of the list in view still shows a row, for
// this list and for the next one opened in the same place.
TEST_F(MainScreenRebuilds, AStepListOfHundredsShowsRowsWhereverItIsScrolledTo) {
    start(1400, 900);
    send(ms::SetAutos{numbered_autos(3, 200)});
    activate(tree().column_view, 0);
    ASSERT_GT(table(tree().step_view).rows.size(), 600u);
    auto& scroller = tree().steps_scroller;
    auto steps = scroller.get_vadjustment();
    // The cell label that shows at a height of the scroller, in the list's first column; none
    // where the list shows no row.
    auto shown_at = [&](double y) -> GtkWidget* {
        GtkWidget* view = GTK_WIDGET(tree().step_view.gobj());
        GtkWidget* rows = gtk_widget_get_last_child(view);  // below the header
        graphene_rect_t list;
        if (!gtk_widget_compute_bounds(view, GTK_WIDGET(scroller.gobj()), &list)) return nullptr;
        GtkWidget* w =
            gtk_widget_pick(GTK_WIDGET(scroller.gobj()), list.origin.x + 8, y, GTK_PICK_DEFAULT);
        if (!w || !gtk_widget_is_ancestor(w, rows)) return nullptr;
        while (w && !GTK_IS_LABEL(w)) w = gtk_widget_get_first_child(w);
        return w;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (double at : {0.3, 0.55, 0.8, 1.0}) {
            SCOPED_TRACE(testing::Message() << "list " << pass << " at " << at);
            steps->set_value((steps->get_upper() - steps->get_page_size()) * at);
            handled();
            const double height = scroller.get_height();
            for (double y : {height * 0.1, height * 0.5, height * 0.9}) {
                GtkWidget* cell = shown_at(y);
                ASSERT_TRUE(cell) << "no step row shows at " << y;
                EXPECT_FALSE(std::string(gtk_label_get_text(GTK_LABEL(cell))).empty());
            }
        }
        // Another auto test of as many steps, opened while the list is at its end.
        activate(tree().column_view, 1);
        activate(tree().column_view, 0);
    }
}

// xdotool's pointer and keys, at a point of `widget` (its window's X coordinates).
bool xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

std::string at_widget(Gtk::Window& window, GtkWidget* widget) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(widget, GTK_WIDGET(window.gobj()), &bounds)) return "";
    double dx = 0, dy = 0;  // the window's shadow, inside its surface
    gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &dx, &dy);
    return "search --name " + window.get_title() + " mousemove --window %1 " +
           std::to_string(static_cast<int>(bounds.origin.x + dx + 4)) + " " +
           std::to_string(static_cast<int>(bounds.origin.y + dy + bounds.size.height / 2));
}

// Down then Enter after a step was opened with a double click opens the next step: the keyboard
// focus stayed on the opened row.
TEST_F(MainScreenRebuilds, DownThenEnterOpensTheNextStep) {
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    start(1400, 900);
    // xdotool finds the window by a title of its own.
    window->set_title("rebuild-test-" + std::to_string(getpid()));
    send(ms::SetAutos{numbered_autos(5, 6)});
    activate(tree().column_view, 0);
    const Table steps = table(tree().step_view);
    ASSERT_GT(steps.rows.size(), 4u);
    auto id_of = [&](guint row) {
        for (const std::string& p : steps.rows.at(row))
            if (p.rfind("id=", 0) == 0) return p.substr(4, p.size() - 5);  // id="..."
        return std::string();
    };
    GtkWidget* cell = cell_with(GTK_WIDGET(tree().step_view.gobj()), id_of(2));
    ASSERT_TRUE(cell) << "no cell shows the id " << id_of(2);
    const std::string point = at_widget(*window, cell);
    ASSERT_FALSE(point.empty());
    ASSERT_TRUE(xdotool(point + " click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(iterate_until([&] { return controller->model().selected_step_index == 2; }));
    handled();
    for (std::int64_t next : {3, 4}) {
        ASSERT_TRUE(xdotool("key Down Return"));
        ASSERT_TRUE(iterate_until([&] { return controller->model().selected_step_index == next; }))
            << "Down then Enter did not open step " << next << "; it is at "
            << controller->model().selected_step_index;
        handled();
        EXPECT_EQ(controller->model().selected_step_id, id_of(static_cast<guint>(next)));
    }
}

// The client list: a keystroke builds the rows once (not again in its Refresh pass), a
// keystroke that changes nothing builds nothing, and every pass shows what a fresh view shows.
TEST_F(ClientListRebuilds, SearchBuildsTheListOnceAndOnlyWhenItsRowsChange) {
    lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"}});
    start(800, 600);
    selection::ClientMap clients;
    for (int i = 1; i <= 40; ++i)
        clients[{i, std::to_string(i) + " - Client " + std::to_string(i)}];
    const Counts once = {{"build_client_view", 1}};
    struct Case {
        ClientSelectionMsg msg;
        Counts builds;
    };
    const Case cases[] = {
        {cs::Search{"client"}, {}},  // no clients yet
        {cs::SetClients{clients}, once},
        {cs::Search{"client 1"}, once},
        {cs::Search{"CLIENT 1"}, {}},
        {cs::Search{"nobody"}, once},
        {cs::Refresh{}, {}},
        {cs::Search{""}, once},
        {cs::SetClients{clients}, {}},
        {cs::SelectClient{3}, {}},
        {cs::OpenFile{}, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(send(c.msg), c.builds);
        ClientSelection model = controller->model();
        model.changes.mark(ClientSelection::CLIENT_ROWS);
        ClientSelection::Widgets fresh;
        fresh.tree = std::make_unique<ClientSelectionView>();
        test::RecordingReceiver<ClientSelectionMsg> fresh_self;
        model.view(fresh, fresh_self.sender());
        const Table shown = table(tree().client_list), afresh = table(fresh.tree->client_list);
        EXPECT_EQ(shown.rows, afresh.rows);
        // Until its first rows the list has neither model nor columns.
        if (gtk_column_view_get_model(tree().client_list.gobj()) != nullptr) {
            EXPECT_EQ(shown.titles, afresh.titles);
        }
    }
}

}  // namespace
}  // namespace tvk310_exporter::menus
