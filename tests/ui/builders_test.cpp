// Each builder on a real column view: model chain, columns, rows, the column rules across a
// language switch, absent data, sorting, cell set-up counts and row lifetimes.
#include "ui/columns.hpp"
#include "ui/tables.hpp"

#include <algorithm>
#include <csignal>
#include <map>
#include <set>

#include "convert/order.hpp"
#include "glib/auto_row.hpp"
#include "support/capture_sink.hpp"
#include "ui/auto_generator.hpp"
#include "ui/view_fixture.hpp"

namespace tvk310_exporter::ui {
namespace {

using test::plain_text;
using Chain = std::vector<std::string>;

// Runs on the column view that ViewTest sets up; converted turns a named fixture auto test into
// the converted form the detail builders take.
class Builders : public test::ViewTest {
  protected:
    static convert::ConvertedAuto converted(const std::string& name) {
        return convert::convert_auto(test::fixture_auto(name));
    }
};

TEST_F(Builders, AutoViewChainColumnsAndRows) {
    std::vector<models::autos::AutoWrapper> autos;
    for (const auto& name : test::fixture_names()) autos.push_back(test::fixture_auto(name));
    test::ScopedCapture log;
    // Built unforced on a fresh view, the builder still makes its columns, since the view has none
    // yet.
    build_auto_view(autos, *view, false);
    // Read from the view's model inwards: a single selection over a sort model over a second
    // single selection over the store, whose items are auto rows.
    EXPECT_EQ(chain(), (Chain{"GtkSingleSelection", "GtkSortListModel", "GtkSingleSelection",
                              "GListStore", "QZ4400AutoRowObject"}));
    const std::vector<std::string> titles = {"Machine code", "Machine",        "Site code",
                                             "Site",         "Location",       "Code",
                                             "Name",         "To do/Pass/Fail"};
    ASSERT_EQ(columns().size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Only the last of the eight columns gets true in the third place; the other two flags
        // hold for every column.
        EXPECT_EQ(columns()[i], (ColumnFacts{titles[i], true, i + 1 == titles.size(), true})) << i;
    }
    // Columns cannot be dragged into another order.
    EXPECT_FALSE(gtk_column_view_get_reorderable(view->gobj()));
    EXPECT_EQ(row_count(), autos.size());
    EXPECT_EQ(shown("code")[4], autos[4].auto_.code);
    // What a selection handler gets from the view's model through gtkmm: the row's own class.
    auto model = Glib::wrap(G_LIST_MODEL(view->get_model()->gobj()), true);
    // A failed cast gives an empty pointer, so the check after it catches a row of another class.
    auto item = std::dynamic_pointer_cast<glib::AutoRowObject>(model->get_object(4));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_text("code"), autos[4].auto_.code);
    EXPECT_EQ(item->get_text("name"), autos[4].auto_.name);
    // The utils logger traces one line per column given a sorter, here one for each title.
    EXPECT_EQ(log->messages("tvk310_exporter::ui::utils", spdlog::level::trace).size(),
              titles.size());
}

// A memory with code "0" and no name shows as "Not specified" and "Single memory"; the same code
// with a name, or the code "00", is left alone.
TEST_F(Builders, SingleMemoryRenamedInACopy) {
    std::vector<models::autos::AutoWrapper> autos(3);
    autos[0].auto_.code = "0";
    autos[1].auto_.code = "0";
    autos[1].auto_.name = "Named";
    autos[2].auto_.code = "00";
    build_auto_view(autos, *view, false);
    EXPECT_EQ(shown("code"), (std::vector<std::string>{"Not specified", "0", "00"}));
    EXPECT_EQ(shown("name"), (std::vector<std::string>{"Single memory", "Named", "Not specified"}));
    // The caller's vector keeps its values, so the renaming is done on a copy.
    EXPECT_EQ(autos[0].auto_.code, "0");
    EXPECT_EQ(autos[0].auto_.name, "");
}

// What each builder leaves in the view for data present.
TEST_F(Builders, EveryTableWithData) {
    // The loop fixture must hold steps and a machine, so every table below has rows to show.
    const auto c = converted("loop");
    ASSERT_FALSE(c.measurements.empty());
    ASSERT_TRUE(c.machine_info);
    const convert::Measurement& step = c.measurements.front();
    const std::vector<std::string> name_value = {"Name", "Value"};
    const std::vector<std::string> steps = {"ID", "Standard", "Function", "Status", "Time"};
    struct Case {
        const char* what;
        std::function<void(bool)> build;
        Chain chain;
        std::vector<std::string> titles;
        guint rows;
        std::vector<const char*> props;
    };
    // Short names for the model classes that make up each expected chain.
    const std::string S = "GtkSingleSelection", N = "GtkNoSelection", M = "GtkSortListModel",
                      L = "GListStore";
    std::size_t sub_results = 0;
    // The results table leaves out the main and the overall result, so its row count is the rest.
    for (const auto& m : step.results) sub_results += !(m.is_main || m.is_overall);
    const std::vector<Case> cases = {
        {"machine",
         [&](bool f) { build_machine_info_view(c, *view, f); },
         {N, M, N, L, "QZ4400AutoDetailsRowObject"},
         name_value,
         11,
         {"name", "value"}},
        {"auto info",
         [&](bool f) { build_auto_info_view(&c, *view, f); },
         {N, M, N, L, "QZ4400AutoDetailsRowObject"},
         name_value,
         11,
         {"name", "value"}},
        {"environment",
         [&](bool f) { build_environment_view(&c, *view, f); },
         {N, M, N, L, "QZ4400EnvironmentRowObject"},
         name_value,
         static_cast<guint>(c.environment.rows.size()),
         {"name", "value"}},
        {"changes",
         [&](bool f) { build_environment_changes_view(c.environment.rows, *view, f); },
         {N, M, N, L, "QZ4400EnvironmentRowObject"},
         name_value,
         static_cast<guint>(c.environment.rows.size()),
         {"name", "value"}},
        {"steps",
         [&](bool f) { build_step_view(&c, *view, f); },
         {S, M, S, L, "QZ4400StepRowObject"},
         steps,
         static_cast<guint>(c.measurements.size()),
         {"id", "standard", "function", "status", "measurementTimestamp"}},
        {"selected step",
         [&](bool f) { build_selected_step_view(true, step, "1", *view, f); },
         {N, M, S, L, "QZ4400StepRowObject"},
         steps,
         1,
         {"id", "standard", "function", "status", "measurementTimestamp"}},
        {"position",
         [&](bool f) { build_position_view(&step, *view, f); },
         {N, M, N, L, "QZ4400PositionRowObject"},
         {"Main panel", "Sub panel", "Control panel", "Test point"},
         1,
         {"mainPanel", "subPanel", "controlPanel", "testPoint"}},
        {"parameters",
         [&](bool f) { build_parameter_view(&step, *view, f); },
         {N, M, N, L, "QZ4400MeasurementSettingRowObject"},
         name_value,
         static_cast<guint>(step.parameters.size()),
         {"name", "value"}},
        {"results",
         [&](bool f) { build_result_view(step, *view, f); },
         {N, M, N, L, "QZ4400MeasurementResultRowObject"},
         {"Name", "Result"},
         static_cast<guint>(sub_results),
         {"name", "result"}},
        {"limits",
         [&](bool f) { build_limit_view(&step, *view, f); },
         {N, M, N, L, "QZ4400MeasurementLimitRowObject"},
         name_value,
         static_cast<guint>(step.limits.size()),
         {"name", "value"}},
        {"clients",
         [&](bool f) {
             // The two clients become two GtkStringObject rows, read through their string
             // property.
             build_client_view({{-1, "Default client"}, {5, "5 - A"}}, *view, f, {});
         },
         {S, M, S, L, "GtkStringObject"},
         {"Client"},
         2,
         {"string"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Clearing the model and the columns first gives each builder an empty view, so chain and
        // titles come from that builder alone and an unforced build must still make its columns.
        gtk_column_view_set_model(view->gobj(), nullptr);
        add_columns(*view, GTK_TYPE_STRING_OBJECT, {}, false);  // a view without columns
        k.build(false);
        settle();
        EXPECT_EQ(chain(), k.chain);
        EXPECT_EQ(titles(), k.titles);
        EXPECT_EQ(row_count(), k.rows);
        // Every column can be resized, and only the last one expands to fill the width.
        for (const auto& col : columns()) EXPECT_TRUE(col.resizable);
        EXPECT_TRUE(columns().back().expand);
        for (std::size_t i = 0; i + 1 < columns().size(); ++i) EXPECT_FALSE(columns()[i].expand);
        // Every cell shows its own row's text: the labels hold exactly the rows' texts.
        std::multiset<std::string> expected, seen;
        // Each stored text, parsed as markup, gives the plain text its label should show; one that
        // does not parse adds a marker text instead, so the sets then differ.
        for (const char* p : k.props)
            for (const auto& text : shown(p))
                expected.insert(plain_text(text).value_or("<does not parse>"));
        // Multisets compare counts but not order, so a repeated text must appear as often as it is
        // stored, in any row order.
        for (GtkLabel* label : cell_labels()) seen.insert(gtk_label_get_text(label));
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(Builders, ColumnsKeptUnlessForcedYetTitledInTheCurrentLanguage) {
    const auto c = converted("rpe");
    auto first_column = [&] {
        auto* column = g_list_model_get_item(gtk_column_view_get_columns(view->gobj()), 0);
        // get_item adds a reference; dropping it at once leaves the pointer valid while the view
        // holds the column, and the pointer is only compared.
        g_object_unref(column);  // the view keeps it
        return column;
    };
    build_step_view(&c, *view, false);
    EXPECT_EQ(titles()[0], "ID");
    const gpointer made = first_column();
    auto texts = test::view_texts();
    texts["ID"] = "Nummer";
    texts["STANDARD"] = "Norm";
    // Pinning the view texts with two titles changed switches the language the titles are read in.
    test::pin_translations(texts);
    // Not forced: the same columns, with the new language's titles.
    build_step_view(&c, *view, false);
    // The same column object as before: an unforced build keeps the columns and only retitles
    // them.
    EXPECT_EQ(first_column(), made);
    EXPECT_EQ(titles()[0], "Nummer");
    EXPECT_EQ(titles()[1], "Norm");
    build_step_view(&c, *view, true);
    EXPECT_EQ(titles()[0], "Nummer");
    EXPECT_EQ(titles()[1], "Norm");
    // The forced build replaces the five columns instead of adding five more.
    EXPECT_EQ(titles().size(), 5u);  // made twice, the second list only
}

TEST_F(Builders, AbsentData) {
    const auto c = converted("rpe");
    const convert::Measurement& step = c.measurements.front();
    // Parameter table: neither rows nor columns unless forced.
    build_parameter_view(&step, *view, false);
    // With a step, the parameter table gets its two columns.
    ASSERT_EQ(titles().size(), 2u);
    // Unforced and with no step, the columns made before are removed.
    build_parameter_view(nullptr, *view, false);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(row_count(), 0u);
    // The model chain is still built, without selection, for a table with no rows.
    EXPECT_EQ(chain(), (Chain{"GtkNoSelection", "GtkSortListModel", "GtkNoSelection", "GListStore",
                              "QZ4400MeasurementSettingRowObject"}));
    // Forced, the columns come back even without a step.
    build_parameter_view(nullptr, *view, true);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Name", "Value"}));
    // Limits: headers, no rows.
    build_limit_view(nullptr, *view, false);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Name", "Value"}));
    EXPECT_EQ(row_count(), 0u);
    // Machine information without a machine: headers, no rows.
    auto no_machine = c;
    no_machine.machine_info.reset();
    build_machine_info_view(no_machine, *view, false);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Name", "Value"}));
    EXPECT_EQ(row_count(), 0u);
    // Step list: no columns, yet a single selection for the screen.
    build_step_view(&c, *view, false);
    // Building with a step first shows that the columns are removed, not merely never made.
    build_step_view(nullptr, *view, false);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(chain()[0], "GtkSingleSelection");
    // The auto info, environment and position tables also drop their columns when given no data.
    build_auto_info_view(nullptr, *view, false);
    build_environment_view(nullptr, *view, false);
    build_position_view(nullptr, *view, false);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(row_count(), 0u);
    // The selected step asks whether an auto test is selected.
    build_selected_step_view(false, step, "1", *view, false);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(row_count(), 1u);
    build_selected_step_view(true, step, "1", *view, false);
    EXPECT_EQ(titles().size(), 5u);
}

TEST_F(Builders, ResultsInTheFunctionsOrderWithoutMainOrOverall) {
    convert::Measurement step;
    step.raw_name = "RCD";
    // Each measure's name is its raw name plus " shown", so the shown list tells which raw key
    // landed where.
    auto measure = [](std::string raw, bool main = false, bool overall = false) {
        convert::Measure m;
        m.raw_name = raw;
        m.name = raw + " shown";  // the converted (translated) name
        m.result = "1";
        m.is_main = main;
        m.is_overall = overall;
        return m;
    };
    // The RCD entry of RESULT_ORDER must list at least two keys for an order to be tested.
    const auto order = convert::RESULT_ORDER.find("RCD");
    ASSERT_TRUE(order && order->size() >= 2);
    const std::string first((*order)[0]), second((*order)[1]);
    // The two listed keys come after unlisted ones and in reverse, with a main and an overall
    // result mixed in.
    step.results = {measure("X"), measure(second), measure("MAIN", true),
                    measure("Y"), measure(first),  measure("OVERALL", false, true)};
    build_result_view(step, *view, false);
    // Ordered by the keys, shown by the names the conversion gave them.
    const std::string a = first + " shown:", b = second + " shown:";
    // Listed keys first, in the table's order, then the unlisted ones in the order given; each
    // name gets a colon.
    EXPECT_EQ(shown("name"), (std::vector<std::string>{a, b, "X shown:", "Y shown:"}));
    step.raw_name = "NOT_A_FUNCTION";
    build_result_view(step, *view, false);
    // A function missing from RESULT_ORDER keeps the results in their own order.
    EXPECT_EQ(shown("name"), (std::vector<std::string>{"X shown:", b, "Y shown:", a}));
}

TEST_F(Builders, SortableColumnsSortBytewise) {
    std::vector<models::autos::AutoWrapper> autos(4);
    const char* codes[] = {"9", "a", "10", "Z"};
    for (int i = 0; i < 4; ++i) autos[i].auto_.code = codes[i];
    build_auto_view(autos, *view, false);
    // Index five is the Code column, whose cells show each row's code.
    gtk_column_view_sort_by_column(view->gobj(), column(5), GTK_SORT_ASCENDING);
    settle();
    // Byte order, neither numeric nor case-folded: "10" before "9" because '1' is below '9', and
    // upper case before lower case.
    EXPECT_EQ(shown("code"), (std::vector<std::string>{"10", "9", "Z", "a"}));
    gtk_column_view_sort_by_column(view->gobj(), column(5), GTK_SORT_DESCENDING);
    settle();
    EXPECT_EQ(shown("code"), (std::vector<std::string>{"a", "Z", "9", "10"}));
    // The sort survives a rebuild: the view's own sorter is reused.
    build_auto_view(autos, *view, false);
    EXPECT_EQ(shown("code"), (std::vector<std::string>{"a", "Z", "9", "10"}));

    // The empty text first, then bytes: upper case before lower case.
    build_client_view({{0, "b"}, {0, ""}, {0, "B"}}, *view, true, {});
    gtk_column_view_sort_by_column(view->gobj(), column(0), GTK_SORT_ASCENDING);
    settle();
    EXPECT_EQ(shown("string"), (std::vector<std::string>{"", "B", "b"}));

    // Not sortable: the detail tables.
    const auto c = converted("rpe");
    build_step_view(&c, *view, true);
    // The columns a forced build of the step table makes are not sortable either.
    for (const auto& col : columns()) EXPECT_FALSE(col.sortable);
}

TEST_F(Builders, ComparePropertyOnBytes) {
    auto row = [](const char* code) {
        // Only the first value, the code, differs between the rows compared.
        return glib::AutoRowObject::create(code, "n", "m", "s", "s", "l", "m", "x", "c");
    };
    struct Case {
        const char *a, *b;
        GtkOrdering expected;
    };
    // "é" is C3 A9 in UTF-8, and C3 is above 'z', so bytewise it sorts after "z".
    const Case cases[] = {{"10", "9", GTK_ORDERING_SMALLER},
                          {"Z", "a", GTK_ORDERING_SMALLER},
                          {"ab", "a", GTK_ORDERING_LARGER},
                          {"\xc3\xa9", "z", GTK_ORDERING_LARGER},
                          {"x", "x", GTK_ORDERING_EQUAL}};
    for (const auto& k : cases)
        EXPECT_EQ(compare_property("code", G_OBJECT(row(k.a)->gobj()), G_OBJECT(row(k.b)->gobj())),
                  k.expected)
            << k.a << " " << k.b;
    // The empty text, which no constructor stores, comes before every other.
    GObject* empty = glib::new_row(glib::register_auto_row_type(), {});
    EXPECT_EQ(compare_property("code", empty, G_OBJECT(row("0")->gobj())), GTK_ORDERING_SMALLER);
    // The row from new_row is owned here, so it is released after the comparison.
    g_object_unref(empty);
    // The threadsafe style runs the dying code in a freshly started run of the test binary instead
    // of a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An unknown property aborts with this message instead of comparing.
    EXPECT_EXIT(compare_property("nope", G_OBJECT(row("a")->gobj()), G_OBJECT(row("b")->gobj())),
                ::testing::KilledBySignal(SIGABRT), "no text property \"nope\" to sort by");
}

TEST_F(Builders, TitlesDecodedAndShownAsTheyStandWhenTheyDoNot) {
    test::ScopedCapture log;
    // With the last argument true, one sorter trace is logged per column.
    add_columns(*view, glib::register_auto_row_type(),
                {{"A &amp; B", "code"}, {"C & D", "name"}, {"x&#169;", "counts"}}, true);
    // Entities are decoded; "C & D" does not parse as markup and is shown as written.
    EXPECT_EQ(titles(), (std::vector<std::string>{"A & B", "C & D", "x\u00a9"}));
    const auto traces = log->messages("tvk310_exporter::ui::utils", spdlog::level::trace);
    ASSERT_EQ(traces.size(), 3u);
    // The trace carries the title as passed in, still encoded.
    EXPECT_EQ(traces[0], "Implementing custom sorter for A &amp; B!");
    // The last column expands and the others do not.
    EXPECT_TRUE(columns()[2].expand);
    EXPECT_FALSE(columns()[1].expand);
    add_columns(*view, glib::register_auto_row_type(), {{"Only", "code"}}, false);
    // Another call drops the three columns and leaves only the new one.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Only"}));
}

TEST_F(Builders, SmallPrintInACellIsShownAsSmallPrint) {
    convert::Measurement step;
    // A parameter with small print in both its name and its value.
    step.parameters = {{"U<small>nom</small>", "U_NOM", "x <small>y</small>", ""}};
    build_parameter_view(&step, *view, true);
    settle();
    std::set<std::string> texts;
    for (GtkLabel* label : cell_labels()) {
        texts.insert(gtk_label_get_text(label));
        EXPECT_TRUE(gtk_label_get_use_markup(label));
    }
    // The small print is rendered away, and the name gets a colon.
    EXPECT_EQ(texts, (std::set<std::string>{"Unom:", "x y"}));
}

// Parsing markup was most of what showing a cell cost GTK: a text without markup characters is
// its own markup and shows the same plain, so only a text with some is parsed. A carriage
// return is one: markup shows it as a line feed.
TEST_F(Builders, OnlyACellTextWithMarkupIsParsedAsMarkup) {
    struct Case {
        const char* value;
        const char* shown;
        bool parsed;
    };
    const Case cases[] = {
        {"230 V", "230 V", false},
        {"tab\there \"quoted\" > x", "tab\there \"quoted\" > x", false},
        {"x <small>y</small>", "x y", true},
        {"a &amp; b", "a & b", true},
        {"line\rend", "line\nend", true},
    };
    convert::Measurement step;
    // Every case is one parameter, so each value gets its own cell.
    for (const Case& c : cases) step.parameters.push_back({"N", "N", c.value, ""});
    build_parameter_view(&step, *view, true);
    settle();
    std::map<std::string, bool> parsed;
    // Maps each shown text to whether its label was given markup.
    for (GtkLabel* label : cell_labels())
        parsed[gtk_label_get_text(label)] = gtk_label_get_use_markup(label);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each expected shown text, after any markup parsing, must be among the labels.
        ASSERT_EQ(parsed.count(c.shown), 1u);
        EXPECT_EQ(parsed[c.shown], c.parsed);
    }
}

// Counts "setup" emissions of every signal factory.
guint setups = 0;
// Returning TRUE keeps the hook installed for every later emission; FALSE would remove it.
gboolean count_setup(GSignalInvocationHint*, guint, const GValue*, gpointer) {
    ++setups;
    return TRUE;
}

TEST_F(Builders, CellsAreMadeOncePerRowShown) {
    auto c = converted("rpe");
    const auto one = c.measurements.front();
    c.measurements.assign(40, one);
    // Referencing the class registers its signals, so the lookup of "setup" can find it.
    g_type_class_ref(GTK_TYPE_SIGNAL_LIST_ITEM_FACTORY);
    const guint signal = g_signal_lookup("setup", GTK_TYPE_SIGNAL_LIST_ITEM_FACTORY);
    const gulong hook = g_signal_add_emission_hook(signal, 0, count_setup, nullptr, nullptr);
    // Two forced builds, then an unforced one that keeps the columns of the second.
    for (bool force : {true, true, false}) {
        setups = 0;
        build_step_view(&c, *view, force);
        settle();
        const std::size_t labels = cell_labels().size();
        EXPECT_GT(labels, 0u);
        // One set-up per cell shown, whether the columns are made again or kept.
        EXPECT_EQ(setups, labels) << "force " << force;
    }
    // The hook is removed so later tests do not keep counting.
    g_signal_remove_emission_hook(signal, hook);
}

TEST_F(Builders, RefillsLeaveNoOldRowAlive) {
    const auto c = converted("rcd");
    std::vector<models::autos::AutoWrapper> autos;
    for (const auto& name : test::fixture_names()) autos.push_back(test::fixture_auto(name));
    // Static, because the weak-reference callback is a lambda without captures and so cannot
    // capture alive.
    static int alive = 0;
    // Counts every row now in the store as alive and sets a weak reference that uncounts it when
    // the row is finalized.
    auto watch = [this] {
        GListStore* s = store();
        for (guint i = 0; i < g_list_model_get_n_items(G_LIST_MODEL(s)); ++i) {
            // get_item returns a new reference, dropped once the weak reference is set, so
            // watching keeps no row alive.
            GObject* row = G_OBJECT(g_list_model_get_item(G_LIST_MODEL(s), i));
            ++alive;
            g_object_weak_ref(
                row, [](gpointer, GObject*) { --alive; }, nullptr);
            g_object_unref(row);
        }
    };
    // Alternates the step and the auto view, forced on some rounds and not on others, so models
    // and columns are both replaced and kept.
    for (int i = 0; i < 100; ++i) {
        if (i % 2)
            build_step_view(&c, *view, i % 4 == 1);
        else
            build_auto_view(autos, *view, i % 3 == 0);
        watch();
        if (i % 10 == 0) settle();
    }
    settle();
    // Only the rows of the last store may remain; every earlier row must have been finalized.
    EXPECT_EQ(alive, static_cast<int>(g_list_model_get_n_items(G_LIST_MODEL(store()))));
    // The last rows go with the view: no cell keeps its list item, and so its row, alive.
    window->destroy();
    view.reset();
    scroller.reset();
    window.reset();
    test::iterate_until([&] { return alive == 0; });  // the last references go in idle steps
    EXPECT_EQ(alive, 0);
}

// Tester texts with markup, control characters, bytes that are no UTF-8 and great length: every
// cell shows the text as written (bad bytes as U+FFFD), none is empty.
TEST_F(Builders, BadTesterTextsShowAsWritten) {
    // Five thousand bytes, to check that a very long text is shown whole.
    const std::string long_text(5000, 'w');
    std::vector<models::autos::AutoWrapper> autos(2);
    autos[0].auto_.code = "1 & <2>";
    autos[0].auto_.name = "tab\there\x01 \"quoted\"";
    autos[0].auto_.standard = "EN <x> & y";
    models::clients::Device d;
    d.code = long_text;
    d.name = "bad \xff byte & <b>bold</b>";
    d.site = {"<span foreground=\"red\">", "&amp; &#x41;"};
    d.location = {"\xc2\x85 line"};
    autos[0].machine = d;
    autos[1].auto_.code = "</small>";
    autos[1].auto_.name = "<small>";
    build_auto_view(autos, *view, true);
    settle();
    std::multiset<std::string> expected, seen;
    for (const char* p : {"machinecode", "machinename", "sitecode", "sitename", "location", "code",
                          "name", "counts"})
        for (const auto& text : shown(p)) {
            // Every stored text must parse as markup, so the builder escaped the markup characters
            // the tester wrote.
            ASSERT_TRUE(plain_text(text)) << p << ": " << text;
            expected.insert(*plain_text(text));
        }
    for (GtkLabel* label : cell_labels()) {
        seen.insert(gtk_label_get_text(label));
        EXPECT_STRNE(gtk_label_get_text(label), "");
    }
    EXPECT_EQ(seen, expected);
    // Each written text appears in exactly one label, the bad byte as EF BF BD, the UTF-8 of
    // U+FFFD, and the control byte 01 kept.
    for (const std::string& text :
         {std::string("1 & <2>"), std::string("tab\there\x01 \"quoted\""), long_text,
          std::string("bad \xef\xbf\xbd byte & <b>bold</b>"),
          std::string("<span foreground=\"red\">"), std::string("&amp; &#x41;"),
          std::string("\xc2\x85 line"), std::string("</small>"), std::string("<small>")})
        EXPECT_EQ(seen.count(text), 1u) << text;
}

TEST_F(Builders, MainResultLabel) {
    convert::Measure m;
    m.result = "230";
    m.unit = "V/AC";
    m.outcome_colour = "#137B03";
    Gtk::Label label;
    // main_result_markup gives the label the same markup main_result_text returns, and turns
    // markup on.
    main_result_markup(m, label);
    EXPECT_TRUE(label.get_use_markup());
    // get_text is what the label shows, with the markup parsed away; get_label is the markup
    // itself.
    EXPECT_EQ(label.get_text(), "230 VAC");
    EXPECT_EQ(label.get_label(), "<span foreground=\"#137B03\">230 V<small>AC</small></span>");
}

}  // namespace
}  // namespace tvk310_exporter::ui
