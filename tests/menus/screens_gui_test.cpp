// The two screens shown in a window under Xvfb: the main screen's widgets in each selection
// state, its titles after a language switch, and the client list in its scroller.
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "component/component.hpp"
#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "menus/client_selection.hpp"
#include "menus/main_screen.hpp"
#include "menus/shown_fixture.hpp"
#include "models/autos.hpp"
#include "state/state.hpp"
#include "support/effects.hpp"
#include "support/files.hpp"
#include "support/main_loop.hpp"
#include "support/markup.hpp"
#include "support/recording_sender.hpp"
#include "ui/auto_generator.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace ms = main_screen;
namespace cs = client_selection;
using models::autos::AutoWrapper;
using test::iterate_until;

// Reads the auto test from the JSON of that name under the fixtures' convert folder. An empty
// result throws, so a missing or unreadable fixture fails the test where it is read and not at a
// later step.
AutoWrapper fixture(const std::string& name) {
    auto w = models::autos::read_auto_wrapper(
        test::read_file(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
    if (!w) throw std::runtime_error("fixture " + name);
    return *w;
}

// Maps each listed key to the key plus `suffix`, so that a title can be checked by its key:
// "STEPS" with "" and "STEPS (de)" with " (de)". The three keys set after the loop get fixed texts
// whatever the suffix, so "Single memory" and "Default client" read the same in every table. A
// test switches language by passing another suffix to set_translations_for_testing.
std::unordered_map<std::string, std::string> texts(const std::string& suffix) {
    std::unordered_map<std::string, std::string> t;
    for (const char* key :
         {"MACHINE_INFO", "STEP_DETAILS", "AUTO_ENVIRONMENT", "STEPS", "FUNCTION_NAME",
          "SUB_RESULTS", "LIMITS", "POSITION", "TEST_DESCRIPTION", "TEST_PARAMETERS",
          "ENVIRONMENTAL_CHANGES", "REMARKS", "MEMORY_NAME", "DEVICE_CODE", "ID", "SEARCH_CLIENTS",
          "LOAD", "CLIENT"})
        t[key] = std::string(key) + suffix;
    t["NOT_SPECIFIED"] = "Not specified";
    t["SINGLE_MEMORY"] = "Single memory";
    t["DEFAULT_CLIENT"] = "Default client";
    return t;
}

// The column titles in column order, with "" for a column that has no title. g_list_model_get_item
// returns a new reference, so each column is unreffed after its title is copied.
std::vector<std::string> column_titles(Gtk::ColumnView& view) {
    std::vector<std::string> out;
    GListModel* list = gtk_column_view_get_columns(view.gobj());
    for (guint i = 0; i < g_list_model_get_n_items(list); ++i) {
        auto* c = GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(list, i));
        out.push_back(gtk_column_view_column_get_title(c) ? gtk_column_view_column_get_title(c)
                                                          : "");
        g_object_unref(c);
    }
    return out;
}

// Rows in the view's selection model, or 0 while the view has no model yet, as the client list has
// before its first rows.
guint rows(Gtk::ColumnView& view) {
    auto* model = gtk_column_view_get_model(view.gobj());
    return model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
}

// The position that the single selection shows selected. It gives GTK_INVALID_LIST_POSITION when
// there is no model or when the model is another kind of selection, so "nothing shown selected"
// stays distinct from row 0.
guint selected(Gtk::ColumnView& view) {
    auto* model = gtk_column_view_get_model(view.gobj());
    return model && GTK_IS_SINGLE_SELECTION(model)
               ? gtk_single_selection_get_selected(GTK_SINGLE_SELECTION(model))
               : GTK_INVALID_LIST_POSITION;
}

// The main screen shown at 1400 by 900 with texts(""), so every title reads as its bare key.
class MainScreenShown : public test::ShownComponent<MainScreen> {
  protected:
    void SetUp() override {
        // GuiTest::SetUp may skip the test; returning then keeps the window from being shown.
        GuiTest::SetUp();
        if (IsSkipped()) return;
        lang::set_translations_for_testing(texts(""));
        show(MainScreen{}, 1400, 900);
    }
    // The row's activation as a double click or Enter gives it; waits until it is handled.
    void activate(Gtk::ColumnView& view, guint position) {
        // The emission goes through handled, so activate returns only once the activation's
        // messages and the view pass they cause are handled.
        handled([&] { g_signal_emit_by_name(view.gobj(), "activate", position); });
    }
};

TEST_F(MainScreenShown, PanelsFollowTheSelection) {
    EXPECT_FALSE(tree().auto_panels.get_visible());
    EXPECT_FALSE(tree().lower_paned.get_visible());
    EXPECT_TRUE(tree().column_view.get_visible());

    AutoWrapper with_machine = fixture("rpe");
    with_machine.auto_.name = "Smith & Sons <b>";
    ASSERT_TRUE(with_machine.machine);
    AutoWrapper without = fixture("riso");
    without.machine.reset();
    send(ms::SetAutos{{with_machine, without}});
    EXPECT_EQ(rows(tree().column_view), 2u);
    EXPECT_EQ(selected(tree().column_view), GTK_INVALID_LIST_POSITION)
        << "no row is shown selected while no auto test is";
    EXPECT_FALSE(tree().auto_panels.get_visible()) << "nothing is selected yet";

    activate(tree().column_view, 0);
    ASSERT_TRUE(controller->model().converted_auto);
    EXPECT_TRUE(tree().auto_panels.get_visible());
    EXPECT_TRUE(tree().machine_view.get_visible());
    EXPECT_TRUE(tree().lower_paned.get_visible());
    EXPECT_FALSE(tree().step_panels.get_visible());
    EXPECT_EQ(test::plain_text(tree().memory_label.get_label()), "MEMORY_NAME: Smith & Sons <b>");
    EXPECT_EQ(rows(tree().step_view), controller->model().converted_auto->measurements.size());
    // One activation sends exactly one message to the root: SetSelectedAuto, carrying the
    // activated auto test.
    ASSERT_EQ(root.messages().size(), 1u);
    EXPECT_EQ(std::get<ms::out::SetSelectedAuto>(root.messages()[0]).selected, with_machine);

    activate(tree().step_view, 0);
    ASSERT_TRUE(controller->model().selected_step);
    EXPECT_TRUE(tree().step_panels.get_visible());
    const auto& step = controller->model().selected_step->first;
    EXPECT_EQ(std::string(tree().main_result_label.get_label()),
              ui::main_result_text(step.main_result));
    EXPECT_EQ(std::string(tree().main_result_expander.get_label()), step.main_result.name);
    EXPECT_EQ(std::string(tree().description_label.get_text()), step.description);
    EXPECT_EQ(rows(tree().selected_step_view), 1u);
    EXPECT_EQ(rows(tree().position_view), 1u);
    // The opened step's row is the one shown selected in the step list.
    EXPECT_EQ(selected(tree().step_view), 0u);

    // The auto test without a machine: the machine title stays, its view goes.
    activate(tree().column_view, 1);
    EXPECT_TRUE(tree().machine_expander.get_visible());
    EXPECT_FALSE(tree().machine_view.get_visible());
    EXPECT_FALSE(tree().step_panels.get_visible());
    EXPECT_EQ(selected(tree().column_view), 1u);

    // A search that matches nothing empties the list and keeps the panels.
    send(ms::Search{"no such machine"});
    EXPECT_EQ(rows(tree().column_view), 0u);
    EXPECT_TRUE(tree().auto_panels.get_visible());
}

// The string property `name` of the row at `position`. g_object_get hands over a copy, which is
// freed here, and a null string reads as "". `position` has to be below the view's row count.
std::string text_property(Gtk::ColumnView& view, guint position, const char* name) {
    auto* model = G_LIST_MODEL(gtk_column_view_get_model(view.gobj()));
    auto* item = static_cast<GObject*>(g_list_model_get_item(model, position));
    gchar* text = nullptr;
    g_object_get(item, name, &text, nullptr);
    std::string out = text ? text : "";
    g_free(text);
    g_object_unref(item);
    return out;
}

// The row shown selected is the auto test the panels show and an export takes: a search that
// hides it leaves no row selected, and neither a click nor a sorting highlights another.
TEST_F(MainScreenShown, OnlyTheSelectedAutoTestsRowIsShownSelected) {
    auto on_machine = [](const char* code, const char* device, const char* machine) {
        AutoWrapper w = fixture("rpe");
        w.auto_.code = code;
        w.auto_.name = std::string("Test ") + code;
        w.auto_.device_code = device;
        w.machine->code = device;
        w.machine->name = machine;
        return w;
    };
    const AutoWrapper press = on_machine("101", "PRESS-1", "Press");
    const AutoWrapper former = on_machine("102", "FORM-3", "Former");
    send(ms::SetAutos{{press, former}});
    EXPECT_EQ(selected(tree().column_view), GTK_INVALID_LIST_POSITION)
        << "no auto test is selected yet";
    activate(tree().column_view, 0);
    ASSERT_EQ(controller->model().selected_auto, press);
    EXPECT_EQ(selected(tree().column_view), 0u);

    send(ms::Search{"rm-3"});
    ASSERT_EQ(rows(tree().column_view), 1u);
    EXPECT_EQ(text_property(tree().column_view, 0, "code"), "102");
    EXPECT_EQ(selected(tree().column_view), GTK_INVALID_LIST_POSITION)
        << "102's row is shown selected while 101 is open";
    EXPECT_TRUE(tree().auto_panels.get_visible()) << "the panels keep showing 101";
    EXPECT_EQ(test::plain_text(tree().memory_label.get_label()), "MEMORY_NAME: Test 101");
    auto* model = gtk_column_view_get_model(tree().column_view.gobj());
    // Selecting the row through the model, as a click does, does not move the highlight. The
    // selection stays invalid because 101 is still the open auto test.
    gtk_selection_model_select_item(model, 0, TRUE);  // a click on the row, without activation
    EXPECT_EQ(selected(tree().column_view), GTK_INVALID_LIST_POSITION);
    send(ms::CreateReport{true, true});
    // The first message is the SetSelectedAuto from the activation; the export request is the
    // second.
    ASSERT_EQ(root.messages().size(), 2u);
    EXPECT_EQ(std::get<ms::out::RequestExport>(root.messages()[1]).selected, press)
        << "the export takes the auto test the panels show";

    send(ms::Search{""});
    ASSERT_EQ(rows(tree().column_view), 2u);
    EXPECT_EQ(selected(tree().column_view), 0u) << "101's row again";
    // Sorted the other way round, 101's row is the second, and it is the one shown selected.
    GtkColumnViewColumn* code_column = nullptr;
    GListModel* columns = gtk_column_view_get_columns(tree().column_view.gobj());
    // Only the column at index 5 keeps its reference. The other columns are unreffed at once, and
    // the kept one is unreffed once the view has sorted by it.
    for (guint i = 0; i < g_list_model_get_n_items(columns) && !code_column; ++i) {
        auto* c = GTK_COLUMN_VIEW_COLUMN(g_list_model_get_item(columns, i));
        if (i == 5)
            code_column = c;  // MEMORY_CODE
        else
            g_object_unref(c);
    }
    ASSERT_NE(code_column, nullptr);
    // Sorted by code descending, 102 comes before 101, so 101's row moves to position 1.
    gtk_column_view_sort_by_column(tree().column_view.gobj(), code_column, GTK_SORT_DESCENDING);
    g_object_unref(code_column);
    ASSERT_EQ(text_property(tree().column_view, 1, "code"), "101");
    EXPECT_EQ(selected(tree().column_view), 1u);
    // The model is read again after sorting, before the click is played.
    model = gtk_column_view_get_model(tree().column_view.gobj());
    gtk_selection_model_select_item(model, 0, TRUE);
    EXPECT_EQ(selected(tree().column_view), 1u) << "a click moves no highlight";
    // "press" leaves 101 as the only row, at position 0, and that row is shown selected.
    send(ms::Search{"press"});
    EXPECT_EQ(selected(tree().column_view), 0u);
}

// The conversion translates the main result's name and the step's outcome; the screen shows
// them as they are. Looked up a second time, "Hauptergebnis" came back as "HAUPTERGEBNIS".
TEST_F(MainScreenShown, MainResultTitleAndStepStatusInEveryLanguage) {
    // A language, the main result title the conversion gives in it, and the word for a passed
    // step.
    struct Case {
        lang::Language language;
        const char* title;
        const char* passed;
    };
    const Case cases[] = {{lang::Language::ENG, "Main result", "Pass"},
                          {lang::Language::GER, "Hauptergebnis", "Bestanden"},
                          {lang::Language::ITA, "Risultato principale", "Superato"},
                          {lang::Language::CZE, "Hlavn\u00ed v\u00fdsledek", "Vyhovuje"}};
    send(ms::SetAutos{{fixture("func_test")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The language is set before the activation, so the auto test is converted afresh in it.
        lang::set_language(c.language);
        // Converted afresh in this language; row 2 is the emergency stop, passed, with the main
        // result MAIN_RES.
        activate(tree().column_view, 0);
        // The conversion may still be running when activate returns. This waits for a conversion
        // in this language, checked by the title of step 2, and for a step list that has that row.
        ASSERT_TRUE(iterate_until([&] {
            const auto& converted = controller->model().converted_auto;
            return converted && converted->measurements.size() > 2 &&
                   converted->measurements[2].main_result.name == c.title &&
                   rows(tree().step_view) > 2;
        }));
        activate(tree().step_view, 2);
        ASSERT_TRUE(iterate_until([&] {
            const auto& step = controller->model().selected_step;
            return step && step->first.main_result.name == c.title;
        }));
        // The selected step is in the model; this waits for the view pass that shows it.
        ASSERT_TRUE(test::caught_up());  // the view pass after the message
        EXPECT_EQ(std::string(tree().main_result_expander.get_label()), c.title);
        // The status property holds markup, with the pass word inside a green foreground span.
        EXPECT_EQ(text_property(tree().step_view, 2, "status"),
                  std::string("<span foreground=\"#137B03\">") + c.passed + "</span>");
        EXPECT_EQ(text_property(tree().selected_step_view, 0, "status"),
                  std::string("<span foreground=\"#137B03\">") + c.passed + "</span>");
    }
    // English is set again, so the tests that follow do not start in the last language of the
    // table.
    lang::set_language(lang::Language::ENG);
}

// New translations show nothing until the next pass. The empty search here serves only to cause
// that pass, and then titles, column titles and label prefixes read in the new texts.
TEST_F(MainScreenShown, TitlesTakeTheLanguageOfTheNextPass) {
    send(ms::SetAutos{{fixture("rpe")}});
    activate(tree().column_view, 0);
    EXPECT_EQ(tree().steps_expander.get_label(), "STEPS");
    EXPECT_EQ(column_titles(tree().column_view).front(), "DEVICE_CODE");
    lang::set_translations_for_testing(texts(" (de)"));
    send(ms::Search{""});
    EXPECT_EQ(tree().steps_expander.get_label(), "STEPS (de)");
    EXPECT_EQ(tree().remarks_expander.get_label(), "REMARKS (de)");
    EXPECT_EQ(column_titles(tree().column_view).front(), "DEVICE_CODE (de)");
    EXPECT_EQ(column_titles(tree().step_view).front(), "ID (de)");
    // plain_text yields an optional-like value; rfind at 0 returning 0 checks that the text starts
    // with the translated prefix.
    EXPECT_EQ(test::plain_text(tree().memory_label.get_label())->rfind("MEMORY_NAME (de): ", 0),
              0u);
}

// Rows built from tester texts with markup characters, control characters, no name or no
// code, and a very long name: activating each selects its own auto test.
TEST_F(MainScreenShown, EveryRowSelectsItsAutoTestWhateverItsTexts) {
    AutoWrapper base = fixture("rpe");
    // A copy of the base fixture with only its code and name replaced, so rows differ just in
    // those texts.
    auto named = [&](std::string code, std::string name) {
        AutoWrapper w = base;
        w.auto_.code = std::move(code);
        w.auto_.name = std::move(name);
        return w;
    };
    const std::vector<AutoWrapper> autos = {
        named("7", "O'Brien & Co <b>1</b>"),
        named("0", ""),  // the single memory
        named("5", ""),
        named("8", std::string("tab\tbell\x07 \"q\" ") + std::string(5000, 'x')),
        named("A&B", "it's"),
    };
    send(ms::SetAutos{autos});
    ASSERT_EQ(rows(tree().column_view), autos.size());
    for (guint i = 0; i < autos.size(); ++i) {
        SCOPED_TRACE(i);
        activate(tree().column_view, i);
        ASSERT_TRUE(controller->model().selected_auto) << "the row selected nothing";
        EXPECT_EQ(*controller->model().selected_auto, autos[i]);
        // plain_text gives a value for the memory label after every row, whatever characters the
        // name held.
        EXPECT_TRUE(test::plain_text(tree().memory_label.get_label()));
    }
    // The last row activated in the loop is "A&B", whose name is "it's".
    EXPECT_EQ(test::plain_text(tree().memory_label.get_label()), "MEMORY_NAME: it's");
    activate(tree().column_view, 1);
    EXPECT_EQ(test::plain_text(tree().memory_label.get_label()), "MEMORY_NAME: Single memory");
}

// The activation handlers read what the view holds; anything else there is a fault of the
// program, which ends it (and leaves the crash file).
TEST_F(MainScreenShown, ActivatedRowsTheViewCannotHoldEndTheProgram) {
    // The threadsafe style re-runs the test binary for each death test instead of forking the
    // running process, which has the GTK loop and window already set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto self = controller->sender();
    // A view without a model, so the handler finds no model to read.
    Gtk::ColumnView bare;
    EXPECT_DEATH(MainScreen::on_auto_selected(bare, 0, self), "The model has to exist!");
    send(ms::SetAutos{{fixture("rpe")}});
    // Position 3 lies past the only row.
    EXPECT_DEATH(MainScreen::on_auto_selected(tree().column_view, 3, self),
                 "The item has to exist.");
    // The step handler given the auto list, whose rows are not step rows.
    EXPECT_DEATH(MainScreen::on_step_selected(tree().column_view, 0, self),
                 "The item has to be an `StepRowObject`.");
}

// The client selection shown at 800 by 600 with texts(""), so the button and placeholder read as
// their keys.
class ClientSelectionShown : public test::ShownComponent<ClientSelection> {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        lang::set_translations_for_testing(texts(""));
        show(ClientSelection{}, 800, 600);
    }
};

TEST_F(ClientSelectionShown, HundredsOfClientsStayWithinTheWindowAndScroll) {
    EXPECT_EQ(tree().load_button.get_label(), "LOAD");
    EXPECT_EQ(tree().search_entry.property_placeholder_text().get_value(), "SEARCH_CLIENTS");
    EXPECT_EQ(rows(tree().client_list), 0u);
    selection::ClientMap clients;
    for (int i = 1; i <= 300; ++i)
        clients[{i, std::to_string(i) + " - Client <" + std::to_string(i) + "> & \x01"}] = {};
    send(cs::SetClients{clients});
    ASSERT_EQ(rows(tree().client_list), 300u);
    // The scroller's first layout: its adjustment then spans the rows.
    auto adjustment = tree().client_scroller.get_vadjustment();
    ASSERT_TRUE(iterate_until([&] { return adjustment->get_page_size() > 0; }));
    // The window stays near its asked 600 pixels, so the list scrolls rather than growing to the
    // height of every row.
    EXPECT_LE(window->get_height(), 700) << "the list asked for the height of all its rows";
    EXPECT_GT(adjustment->get_upper(), adjustment->get_page_size() * 5);
    // The adjustment clamps a value past its end to upper minus the page size. A value above 0
    // after the next frame shows that the list has scrolled down.
    adjustment->set_value(adjustment->get_upper());  // the last client can be reached
    ASSERT_TRUE(test::next_frame(*window));
    EXPECT_GT(adjustment->get_value(), 0.0);

    send(cs::Search{"client <29"});
    // A search that ignores case and matches "Client <29" in the labels of 29 and of 290 to 299: 1
    // + 10 = 11 rows.
    EXPECT_EQ(rows(tree().client_list), 11u);  // 29, 290..299
    send(cs::Search{"nobody"});
    EXPECT_EQ(rows(tree().client_list), 0u);
    send(cs::Search{""});
    EXPECT_EQ(rows(tree().client_list), 300u);
}

// The label of `view` that shows `text`, or null.
GtkWidget* label_showing(GtkWidget* widget, const std::string& text) {
    // Depth first in child order, starting with `widget` itself; the first label whose text equals
    // `text` is returned.
    if (GTK_IS_LABEL(widget) && gtk_label_get_text(GTK_LABEL(widget)) == text) return widget;
    for (GtkWidget* c = gtk_widget_get_first_child(widget); c; c = gtk_widget_get_next_sibling(c))
        if (GtkWidget* found = label_showing(c, text)) return found;
    return nullptr;
}

// Enter on the row that shows `text`: focuses its list item and emits what the item's key
// binding for Return emits, so GTK itself finds the row's position and activates the view.
void press_enter_on(Gtk::ColumnView& view, const std::string& text) {
    GtkWidget* item = label_showing(GTK_WIDGET(view.gobj()), text);
    ASSERT_NE(item, nullptr) << "no row shows " << text;
    // Walks up from the label to the first ancestor whose class has an activate signal, which is
    // the list item that Return activates.
    while (item && gtk_widget_class_get_activate_signal(GTK_WIDGET_GET_CLASS(item)) == 0)
        item = gtk_widget_get_parent(item);
    ASSERT_NE(item, nullptr) << "no list item holds " << text;
    gtk_widget_grab_focus(item);
    // gtk_widget_activate returns false for a widget that cannot be activated, which fails the
    // test.
    ASSERT_TRUE(gtk_widget_activate(item));
}

TEST_F(ClientSelectionShown, EnterOpensTheRowShownNotTheOneAtItsPositionBeforeTheSearch) {
    models::clients::Device press;
    press.code = "P-7";
    // Four clients: the default client under -1 and three numbered ones, of which only Gamma has a
    // device, "P-7".
    send(cs::SetClients{{{{-1, "Default client"}, {}},
                         {{1, "1 - Alpha"}, {}},
                         {{2, "2 - Beta"}, {}},
                         {{3, "3 - Gamma"}, {press}}}});
    state::SELECTED_CLIENT().set("");
    send(cs::Search{"gamma"});
    ASSERT_EQ(rows(tree().client_list), 1u);
    // Row 0 of the filtered list; row 0 of the whole list is the default client.
    handled([&] { press_enter_on(tree().client_list, "3 - Gamma"); });
    EXPECT_EQ(state::SELECTED_CLIENT().get(), "3 - Gamma");
    // Waits until the last message sent to the root is SelectClient, since it can arrive after the
    // Enter press has been handled.
    ASSERT_TRUE(iterate_until([&] {
        return !root.messages().empty() &&
               std::holds_alternative<cs::out::SelectClient>(root.messages().back());
    }));
    const auto sent = root.messages();
    const auto& opened = std::get<cs::out::SelectClient>(sent.back());
    EXPECT_EQ(opened.label, "3 - Gamma");
    ASSERT_TRUE(opened.devices.has_value());
    ASSERT_EQ(opened.devices->size(), 1u);
    EXPECT_EQ(opened.devices->front().code, "P-7");
    // After the search, the filtered row 0, which is Gamma, is the one shown selected.
    EXPECT_EQ(selected(tree().client_list), 0u);
}

TEST_F(ClientSelectionShown, TextsFollowTheLanguageAfterRefresh) {
    lang::set_translations_for_testing(texts(" (it)"));
    // Refresh causes the pass that takes the new translations; before it the button and
    // placeholder keep their old texts.
    send(cs::Refresh{});
    EXPECT_EQ(tree().load_button.get_label(), "LOAD (it)");
    EXPECT_EQ(tree().search_entry.property_placeholder_text().get_value(), "SEARCH_CLIENTS (it)");
    // Activating the load button sends OpenClientDialog as the first message to the root.
    tree().load_button.activate();
    ASSERT_TRUE(iterate_until([&] { return !root.messages().empty(); }));
    EXPECT_TRUE(std::holds_alternative<cs::out::OpenClientDialog>(root.messages().front()));
}

}  // namespace
}  // namespace tvk310_exporter::menus
