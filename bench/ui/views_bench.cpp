// The builders of the step list (500 converted steps) and of the auto-test list (1,000 auto
// tests), forced, on a column view shown in a window, against
//   (a) the same view given a prebuilt chain of the same rows and columns in one step: GTK's cost;
//   (b) a store of as many Gtk::StringObjects: the cost of bare objects.
// The row building alone and the order that sets the model before the columns are measured too.
// Run under xvfb-run with GSK_RENDERER=cairo.
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gtkmm/columnview.h>
#include <gtkmm/init.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stringobject.h>
#include <gtkmm/window.h>

#include "convert/convert.hpp"
#include "glib/auto_row.hpp"
#include "glib/step_row.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "models/autos.hpp"
#include "ui/auto_generator.hpp"
#include "ui/columns.hpp"
#include "ui/tables.hpp"

namespace {

using namespace tvk310_exporter;
namespace conv = convert;

// Reads the whole file as bytes. Nothing is checked here; a file that cannot be read leaves the
// text empty, and the wrapper reader's result decides.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each name is read as <name>.json under the convert folder of TVK_FIXTURES_DIR, in this order;
// both pools below repeat this order.
const char* const FIXTURES[] = {"rpe",      "riso",      "loop",        "ileak",
                                "rcd",      "up",        "ures",        "udrop",
                                "hv_adapt", "func_test", "visual_insp", "documentation"};

// Any fixture that does not read ends the process with status 1, so no benchmark runs on a partial
// pool.
std::vector<models::autos::AutoWrapper> fixture_autos() {
    std::vector<models::autos::AutoWrapper> out;
    for (const char* name : FIXTURES) {
        auto w = models::autos::read_auto_wrapper(
            read_text(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
        if (!w) {
            std::fprintf(stderr, "cannot read fixture %s\n", name);
            std::exit(1);
        }
        out.push_back(*w);
    }
    return out;
}

// Built once, on first use, and shared by every step benchmark. The record's other fields come
// from the first conversion that has measurements; while the pool is still empty, each conversion
// replaces it. The measurements of all fixtures form the pool.
const conv::ConvertedAuto& steps_500() {
    static const conv::ConvertedAuto converted = [] {
        conv::ConvertedAuto c;
        std::vector<conv::Measurement> pool;
        for (const auto& w : fixture_autos()) {
            auto one = conv::convert_auto(w);
            if (c.measurements.empty() && pool.empty()) c = one;
            for (auto& m : one.measurements) pool.push_back(m);
        }
        c.measurements.clear();
        // Fills 500 steps round-robin from the pool and numbers them from 1. With a pool of 40,
        // step 41 is pool[0] again, numbered "41".
        for (std::size_t i = 0; c.measurements.size() < 500; ++i) {
            auto m = pool[i % pool.size()];
            m.number = std::to_string(i + 1);
            c.measurements.push_back(std::move(m));
        }
        return c;
    }();
    return converted;
}

// Built once: item i is fixture i % 12 with code i+1, so the 1,000 tests are 83 full rounds of the
// twelve fixtures plus four more.
const std::vector<models::autos::AutoWrapper>& autos_1000() {
    static const std::vector<models::autos::AutoWrapper> autos = [] {
        const auto pool = fixture_autos();
        std::vector<models::autos::AutoWrapper> out;
        for (std::size_t i = 0; out.size() < 1000; ++i) {
            auto w = pool[i % pool.size()];
            w.auto_.code = std::to_string(i + 1);
            out.push_back(std::move(w));
        }
        return out;
    }();
    return autos;
}

// A 1200 by 800 window holding a column view in a scroller, presented and drained once. The view
// is mapped, so builds really lay out and create cells.
struct Shown {
    Gtk::Window window;
    Gtk::ScrolledWindow scroller;
    Gtk::ColumnView view;
    Shown() {
        window.set_default_size(1200, 800);
        scroller.set_child(view);
        window.set_child(scroller);
        window.present();
        drain();
    }
    // Runs the default main context without blocking until nothing is pending. The layout and cell
    // setup queued by a build then finish inside the timed iteration.
    static void drain() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
};

// Made by the first view benchmark and shared by all of them, so each build replaces the columns
// and model the previous one left.
Shown& shown() {
    static Shown* s = new Shown();  // lives to the end; GTK tears the display down itself
    return *s;
}

// Titles paired with step-row property names; the prebuilt and model-first step variants add these
// five columns.
const std::vector<ui::Column> STEP_COLUMNS = {{"ID", glib::step_row::id.name},
                                              {"Standard", glib::step_row::standard.name},
                                              {"Function", glib::step_row::function.name},
                                              {"Status", glib::step_row::status.name},
                                              {"Time", glib::step_row::measurementTimestamp.name}};
// The eight auto-row columns, used only by the prebuilt auto variant.
const std::vector<ui::Column> AUTO_COLUMNS = {{"Machine code", glib::auto_row::machinecode.name},
                                              {"Machine", glib::auto_row::machinename.name},
                                              {"Site code", glib::auto_row::sitecode.name},
                                              {"Site", glib::auto_row::sitename.name},
                                              {"Location", glib::auto_row::location.name},
                                              {"Code", glib::auto_row::code.name},
                                              {"Name", glib::auto_row::name.name},
                                              {"Counts", glib::auto_row::counts.name}};

// Cells made ("setup" of any signal factory), counted by an emission hook.
std::uint64_t setups = 0;
// Returning TRUE keeps the hook installed for every later emission.
gboolean count_setup(GSignalInvocationHint*, guint, const GValue*, gpointer) {
    ++setups;
    return TRUE;
}

// The counter is zeroed before the loop, so only setups emitted during this benchmark count.
// "cells" is setups per iteration: 5,000 setups over 10 iterations reports 500.
template <class Build>
void run(benchmark::State& state, Build build) {
    Shown& s = shown();
    setups = 0;
    for (auto _ : state) {
        build(s.view);
        Shown::drain();
    }
    state.counters["cells"] =
        benchmark::Counter(static_cast<double>(setups), benchmark::Counter::kAvgIterations);
}

// The chain of a prebuilt store, as the builders make it.
GtkSelectionModel* chain_over(GListStore* store, GtkColumnView* view) {
    // The creator's reference to the store and the view's own reference to its sorter stay; each
    // model takes the reference passed to it. The caller owns one reference to the outer
    // selection.
    auto* inner = GTK_SELECTION_MODEL(gtk_single_selection_new(G_LIST_MODEL(g_object_ref(store))));
    auto* sort = gtk_sort_list_model_new(
        G_LIST_MODEL(inner), GTK_SORTER(g_object_ref(gtk_column_view_get_sorter(view))));
    return GTK_SELECTION_MODEL(gtk_single_selection_new(G_LIST_MODEL(sort)));
}

// Rows must be objects of the store's type. One splice adds them all with a single items-changed
// signal, and the store keeps its own references, so temporary rows may go.
template <class Rows>
GListStore* store_of(GType type, const Rows& rows) {
    GListStore* store = g_list_store_new(type);
    std::vector<gpointer> items;
    for (const auto& r : rows) items.push_back(r->gobj());
    g_list_store_splice(store, 0, 0, items.data(), static_cast<guint>(items.size()));
    return store;
}

// (a): columns replaced while the view holds no model, then the prebuilt chain set once.
void prebuilt(benchmark::State& state, GListStore* store, GType type,
              const std::vector<ui::Column>& columns, bool sortable) {
    // The chain is built before the model is cleared. The view then gets its columns while empty
    // and builds its rows once, with all columns present. The final unref leaves the view as the
    // only holder.
    run(state, [&](Gtk::ColumnView& view) {
        GtkSelectionModel* model = chain_over(store, view.gobj());
        gtk_column_view_set_model(view.gobj(), nullptr);
        ui::add_columns(view, type, columns, sortable);
        gtk_column_view_set_model(view.gobj(), model);
        g_object_unref(model);
    });
}

// The application's builder timed end to end on the 500 steps, as sortable.
void BM_build_step_view(benchmark::State& state) {
    run(state, [](Gtk::ColumnView& view) { ui::build_step_view(&steps_500(), view, true); });
}
void BM_step_view_prebuilt_chain(benchmark::State& state) {
    // Rows and store are built outside the timed loop and reused by every iteration.
    GListStore* store = store_of(glib::register_step_row_type(), ui::auto_step_rows(steps_500()));
    prebuilt(state, store, glib::register_step_row_type(), STEP_COLUMNS, false);
    g_object_unref(store);
}
// The order that sets the model first and wraps it after inserting the columns.
void BM_step_view_model_first(benchmark::State& state) {
    // Row building and store filling are timed here too. Rows are built for a model with no
    // columns, columns are added to a filled view, and then the model is swapped for the sorted
    // chain over it.
    run(state, [](Gtk::ColumnView& view) {
        GListStore* store =
            store_of(glib::register_step_row_type(), ui::auto_step_rows(steps_500()));
        auto* first = GTK_SELECTION_MODEL(gtk_single_selection_new(G_LIST_MODEL(store)));
        gtk_column_view_set_model(view.gobj(), first);
        ui::add_columns(view, glib::register_step_row_type(), STEP_COLUMNS, false);
        auto* sort = gtk_sort_list_model_new(
            G_LIST_MODEL(first), GTK_SORTER(g_object_ref(gtk_column_view_get_sorter(view.gobj()))));
        auto* outer = GTK_SELECTION_MODEL(gtk_single_selection_new(G_LIST_MODEL(sort)));
        gtk_column_view_set_model(view.gobj(), outer);
        g_object_unref(outer);
    });
}
// Row building alone, with no store or view.
void BM_step_rows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ui::auto_step_rows(steps_500()));
}
// Baseline with the same count of plain string objects made from the step names; reserve keeps
// vector growth out of the difference.
void BM_step_rows_string_objects(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Glib::RefPtr<Gtk::StringObject>> rows;
        rows.reserve(500);
        for (std::size_t i = 0; i < 500; ++i)
            rows.push_back(Gtk::StringObject::create(steps_500().measurements[i].name));
        benchmark::DoNotOptimize(rows);
    }
}

void BM_build_auto_view(benchmark::State& state) {
    run(state, [](Gtk::ColumnView& view) { ui::build_auto_view(autos_1000(), view, true); });
}
// Rows come from rename_single_memory's output and are built untimed, as with the step variant.
void BM_auto_view_prebuilt_chain(benchmark::State& state) {
    std::vector<Glib::RefPtr<glib::AutoRowObject>> rows;
    for (const auto& w : ui::rename_single_memory(autos_1000()))
        rows.push_back(glib::AutoRowObject::from_wrapper(w));
    GListStore* store = store_of(glib::register_auto_row_type(), rows);
    prebuilt(state, store, glib::register_auto_row_type(), AUTO_COLUMNS, true);
    g_object_unref(store);
}
void BM_auto_rows(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Glib::RefPtr<glib::AutoRowObject>> rows;
        rows.reserve(1000);
        // Times row construction alone for the 1,000 wrappers.
        for (const auto& w : autos_1000()) rows.push_back(glib::AutoRowObject::from_wrapper(w));
        benchmark::DoNotOptimize(rows);
    }
}
void BM_auto_rows_string_objects(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Glib::RefPtr<Gtk::StringObject>> rows;
        rows.reserve(1000);
        // Baseline with one string object per test name.
        for (const auto& w : autos_1000()) rows.push_back(Gtk::StringObject::create(w.auto_.name));
        benchmark::DoNotOptimize(rows);
    }
}

// All nine report in milliseconds.
BENCHMARK(BM_build_step_view)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_step_view_prebuilt_chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_step_view_model_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_step_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_step_rows_string_objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_build_auto_view)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_auto_view_prebuilt_chain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_auto_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_auto_rows_string_objects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gtk_init();
    Gtk::init_gtkmm_internals();
    // A signal exists only after its class is initialized, so the factory class is referenced
    // before the lookup; the hook then counts "setup" on every signal factory.
    g_type_class_ref(GTK_TYPE_SIGNAL_LIST_ITEM_FACTORY);
    g_signal_add_emission_hook(g_signal_lookup("setup", GTK_TYPE_SIGNAL_LIST_ITEM_FACTORY), 0,
                               count_setup, nullptr, nullptr);
    // Sets the one translation key used here before any benchmark runs.
    lang::set_translations_for_testing({{"NOT_SPECIFIED", "Not specified"}});
    benchmark::Initialize(&argc, argv);
    // Benchmark flags are parsed after GTK init; an unrecognized one ends with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
