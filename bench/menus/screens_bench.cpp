// The main screen and the client selection screen shown in a window under Xvfb, each measured
// from a message to the next "after-paint" of the window's frame clock, split into
//   update: the update step (for an auto test: its conversion),
//   view:   the view passes that follow (the builders; two passes where the screen sends
//           itself ListsRefreshed or Refresh; the model's change marks cleared after each pass,
//           as the controller does),
//   until_frame: from the end of the last pass to the start of the next frame: main-loop work
//           GTK queued meanwhile (the list views handle their new models) and the frame clock's
//           schedule,
//   gtk:    GTK's frame, "before-paint" to "after-paint" (layout and paint).
// The messages go through the screens' own update and view steps, in the order the controller
// runs them, with the screens' own messages handled as the controller handles them.
//   Default data: the simulator's built-in set (client 1: two auto tests).
//   Large data: the simulator's large set, all 1,000 auto tests, auto test "1" with 500 steps.
// The Root cases start where the user acts instead, in the whole window with the real root;
// with valgrind --tool=callgrind --collect-atstart=no they (and the anchors) count only the
// timed path.
// The Anchor cases do the search's and the activation's list changes on the bare toolkit
// (bare_lists.c) with the same rows: a case's time over its anchor's, both of one run, is how far
// above GTK's own cost the program is.
// Run under xvfb-run with GSK_RENDERER=cairo. The file uses only what the screens had before
// their views rebuilt just what changed, so the same cases can be built against that code too.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <adwaita.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "app/app_model.hpp"
#include "bare_lists.h"
#include "convert/convert.hpp"
#include "glib/auto_row.hpp"
#include "hash/calculate_hash.hpp"
#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "lang/lookup.hpp"
#include "menus/client_selection.hpp"
#include "menus/main_screen.hpp"
#include "menus/sim_data.hpp"
#include "selection/client_packages.hpp"
#include "support/effects.hpp"
#include "support/recording_sender.hpp"
#include "ui/auto_generator.hpp"

namespace {

using namespace tvk310_exporter;
using Clock = std::chrono::steady_clock;
namespace ms = menus::main_screen;
namespace cs = menus::client_selection;

double ms_since(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// The frame clock's phases of the window, as times.
struct FrameWatch {
    Clock::time_point before_paint{}, after_paint{};
    unsigned frames = 0;
    void attach(Gtk::Window& window) {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
        g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             static_cast<FrameWatch*>(self)->before_paint = Clock::now();
                         }),
                         this);
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             auto* w = static_cast<FrameWatch*>(self);
                             w->after_paint = Clock::now();
                             ++w->frames;
                         }),
                         this);
    }
};

template <class C>
struct Shown {
    using Input = typename C::Input;
    C model;
    test::RecordingReceiver<Input> self;
    test::RecordingReceiver<component::output_t<C>> out;
    component::children_t<C> children{};
    test::RecordedEffects effects;
    component::Context<C> ctx{self.sender(), out.sender(), children, effects.effects()};
    typename C::Widgets widgets;
    Gtk::Window window;
    FrameWatch watch;

    explicit Shown(C m) : model(std::move(m)), widgets(model.init_view(ctx)) {
        window.set_default_size(1280, 720);
        window.set_child(widgets.root());
        window.present();
        drain();
        watch.attach(window);
    }

    struct Figures {
        double update = 0, view = 0, wait = 0, gtk = 0, total = 0;
        int passes = 0;
    };
    // One message as the controller handles it, then its own messages, then the next frame.
    Figures handle(Input msg) {
        Figures f;
        out.take();
        const auto start = Clock::now();
        std::vector<Input> queue;
        queue.push_back(std::move(msg));
        while (!queue.empty()) {
            for (auto& m : queue) {
                const auto t0 = Clock::now();
                model.update(std::move(m), ctx);
                const auto t1 = Clock::now();
                std::as_const(model).view(widgets, ctx.self);
                if constexpr (requires { model.changes.reset(); }) model.changes.reset();
                const auto t2 = Clock::now();
                f.update += ms_since(t0, t1);
                f.view += ms_since(t1, t2);
                ++f.passes;
            }
            queue = self.take();
        }
        const auto views_done = Clock::now();
        const unsigned frames = watch.frames;
        gtk_widget_queue_draw(GTK_WIDGET(window.gobj()));
        while (watch.frames == frames) g_main_context_iteration(nullptr, TRUE);
        f.wait = ms_since(views_done, watch.before_paint);
        f.gtk = ms_since(watch.before_paint, watch.after_paint);
        f.total = ms_since(start, watch.after_paint);
        return f;
    }
};

struct Data {
    test::ScreenData data;
    std::vector<models::autos::AutoWrapper> autos;
    std::vector<models::autos::AutoWrapper> client_1;  // the large data's: the whole window's
};

const Data& data_set(bool large) {
    static const Data small_set = [] {
        Data d{test::screen_data(tester_sim::default_packages()), {}, {}};
        d.autos = d.data.autos(1);
        return d;
    }();
    static const Data large_set = [] {
        Data d{test::screen_data(tester_sim::large_packages()), {}, {}};
        d.autos = d.data.autos();
        d.client_1 = d.data.autos(1);
        return d;
    }();
    return large ? large_set : small_set;
}

template <class C, class Next>
void run(benchmark::State& state, C& shown, Next next) {
    double update = 0, view = 0, wait = 0, gtk = 0, passes = 0;
    for (auto _ : state) {
        auto f = shown.handle(next());
        state.SetIterationTime(f.total / 1000.0);
        update += f.update;
        view += f.view;
        wait += f.wait;
        gtk += f.gtk;
        passes += f.passes;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = update / n;
    state.counters["view_ms"] = view / n;
    state.counters["until_frame_ms"] = wait / n;
    state.counters["gtk_ms"] = gtk / n;
    state.counters["passes"] = passes / n;
}

// The main screen with the data's auto tests, the first one selected and its second step.
std::unique_ptr<Shown<menus::MainScreen>> main_screen(bool large) {
    auto s = std::make_unique<Shown<menus::MainScreen>>(menus::MainScreen{});
    s->handle(ms::SetAutos{data_set(large).autos});
    s->handle(ms::SelectAuto{"1", lang::tr("NOT_SPECIFIED"), 0});
    const auto& steps = s->model.converted_auto->measurements;
    s->handle(ms::SelectStep{"2", hash::calculate_hash(steps.at(1)), 0, 1});
    return s;
}

void BM_MainScreen_SearchKeystroke(benchmark::State& state) {
    auto s = main_screen(state.range(0) != 0);
    bool longer = false;
    // A keystroke that changes the rows, as typing a machine code does: 99 rows and 999 in turn.
    run(state, *s, [&] { return ms::Search{(longer = !longer) ? "m-00" : "m-0"}; });
}

void BM_MainScreen_StepActivation(benchmark::State& state) {
    auto s = main_screen(state.range(0) != 0);
    const auto& steps = s->model.converted_auto->measurements;
    const std::uint64_t a = hash::calculate_hash(steps.at(0)),
                        b = hash::calculate_hash(steps.at(1));
    bool second = false;
    run(state, *s, [&] {
        second = !second;
        return ms::SelectStep{second ? "2" : "1", second ? b : a, 0, second ? 1 : 0};
    });
}

void BM_MainScreen_AutoActivation(benchmark::State& state) {
    auto s = main_screen(state.range(0) != 0);
    // Auto test "1" each time (with the large data the one of 500 steps), coming from auto test
    // "2", whose activation is not counted: the step list and its panels always change.
    run(state, *s, [&] {
        s->handle(ms::SelectAuto{"2", lang::tr("NOT_SPECIFIED"), 1});
        return ms::SelectAuto{"1", lang::tr("NOT_SPECIFIED"), 0};
    });
}

void BM_ClientSelection_SearchKeystroke(benchmark::State& state) {
    Shown<menus::ClientSelection> s{menus::ClientSelection{}};
    s.handle(cs::SetClients{data_set(state.range(0) != 0).data.clients});
    bool longer = false;
    run(state, s, [&] { return cs::Search{(longer = !longer) ? "client 1" : "client"}; });
}

// Header messages: each view pass applies the whole header again.
void BM_MainScreenHeader_SetClientName(benchmark::State& state) {
    Shown<headers::MainScreenHeader> s{headers::MainScreenHeader(
        "dark-mode-symbolic", [](const component::Effects&) { return false; })};
    bool other = false;
    run(state, s, [&] {
        return headers::main_screen_header::SetClientName{(other = !other) ? "1 - Elektro Nord"
                                                                           : "2 - Werkstatt Süd"};
    });
}

void BM_ClientHeader_SetBusy(benchmark::State& state) {
    Shown<headers::ClientHeader> s{headers::ClientHeader(
        "dark-mode-symbolic", false, [](const component::Effects&) { return false; })};
    s.handle(headers::client_header::SetSerialPorts{{{"TVK-310 - 31000042", "COM3"}}});
    bool busy = false;
    run(state, s, [&] { return headers::client_header::SetBusy{busy = !busy}; });
}

// No message at all, only a redraw asked for right after a frame: the floor of every case above,
// as the frame clock paints at most once a refresh interval (about 16.7 ms at 60 Hz).
void BM_MainScreen_NextFrameAlone(benchmark::State& state) {
    auto s = main_screen(state.range(0) != 0);
    double gtk = 0;
    for (auto _ : state) {
        const unsigned frames = s->watch.frames;
        const auto start = Clock::now();
        gtk_widget_queue_draw(GTK_WIDGET(s->window.gobj()));
        while (s->watch.frames == frames) g_main_context_iteration(nullptr, TRUE);
        state.SetIterationTime(ms_since(start, s->watch.after_paint) / 1000.0);
        gtk += ms_since(s->watch.before_paint, s->watch.after_paint);
    }
    state.counters["gtk_ms"] = gtk / static_cast<double>(state.iterations());
}

// The parts of one main-screen view pass alone, with the auto test and step selected: each list
// forced as a pass builds it, and a whole view pass with nothing marked.
void BM_MainScreen_ViewParts(benchmark::State& state) {
    auto s = main_screen(state.range(0) != 0);
    menus::MainScreenView& tree = *s->widgets.tree;
    double autos = 0, steps = 0, pass = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s->model.refresh_auto_list(tree, true);
        const auto t1 = Clock::now();
        drain();
        const auto t2 = Clock::now();
        s->model.refresh_step_list(tree, true);
        const auto t3 = Clock::now();
        drain();
        const auto t4 = Clock::now();
        std::as_const(s->model).view(s->widgets, s->ctx.self);
        const auto t5 = Clock::now();
        drain();
        s->self.take();
        autos += ms_since(t0, t1);
        steps += ms_since(t2, t3);
        pass += ms_since(t4, t5);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["auto_list_ms"] = autos / n;
    state.counters["step_list_ms"] = steps / n;
    state.counters["pass_ms"] = pass / n;
}

// The whole window as the program shows it: the root, its four screens and their controllers,
// with the large data's client 1 (701 auto tests) on the main page and auto test "2" open. The
// paths start where the user acts: a text put into the header's search entry (as a keystroke
// does, GTK's search delay included, 150 ms unless set), or an auto row's "activate" (a double
// click or Enter); each ends with the first frame painted after the list shows the new rows.
class IdleWorker : public app::Worker {
  public:
    void send(app::WorkerMsg) override {}
};

struct RootShown {
    test::RecordedEffects effects;
    component::Controller<app::AppModel> root;
    FrameWatch watch;

    RootShown() : root(create(), effects.effects()) {
        auto& w = root.widgets();
        w.window->set_default_size(1280, 720);
        w.window->present();
        const tester_sim::Packages sim = tester_sim::large_packages();
        std::vector<models::autos::PackageHolder> packages;
        for (const std::string& text : sim.test_results)
            packages.push_back(models::autos::read_package(text).value());
        const auto map = selection::parse_clients(sim.clients).second;
        auto client = map.begin();
        while (client->first.number != 1) ++client;
        const auto& [key, devices] = *client;
        send(app::SetAutos{std::move(packages)});
        send(app::ClientsDownloaded{sim.clients, true});
        send(app::SetClientDevices{key.label, devices});
        send(app::SelectClient{key.label, devices});
        until([&] { return rows(tree().column_view) == 701; });
        watch.attach(*w.window);
        activate(1);
        until([&] { return screen().converted_auto.has_value(); });
        drain();
    }
    static app::AppModel create() {
        app::AppSetup setup;
        setup.worker = [](app::ReplySender) { return std::make_unique<IdleWorker>(); };
        return app::AppModel::create(std::move(setup));
    }
    void send(app::AppMsg msg) { root.sender().emit(std::move(msg)); }
    const menus::MainScreen& screen() { return root.widgets().main_screen->model(); }
    menus::MainScreenView& tree() { return *root.widgets().main_screen->widgets().tree; }
    Gtk::SearchEntry& entry() {
        return root.widgets().main_screen_header->widgets().tree->search_entry;
    }
    static guint rows(Gtk::ColumnView& view) {
        auto* model = gtk_column_view_get_model(view.gobj());
        return model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
    }
    template <class Done>
    static void until(Done done) {
        while (!done()) g_main_context_iteration(nullptr, TRUE);
    }
    void activate(guint position) {
        g_signal_emit_by_name(tree().column_view.gobj(), "activate", position);
    }
    // From `act` to the first frame painted after `done` holds, in milliseconds.
    // Under valgrind --tool=callgrind --collect-atstart=no, only this path is counted.
    template <class Act, class Done>
    double timed(Act act, Done done) {
        CALLGRIND_TOGGLE_COLLECT;
        const auto start = Clock::now();
        act();
        until(done);
        const unsigned frames = watch.frames;
        until([&] { return watch.frames != frames; });
        CALLGRIND_TOGGLE_COLLECT;
        return ms_since(start, watch.after_paint);
    }
};

RootShown& root_shown() {
    static RootShown* shown = new RootShown();  // kept to the end: GTK goes with the process
    return *shown;
}

// One keystroke that changes the rows: "M-00" (99 rows) and "M-0" (701 rows) in turn.
// after_delay_ms takes off the delay set; GLib counts a timeout from the main loop's last
// iteration, not from the keystroke, so it can come out a little below 0: delay_ms:0 is the
// path alone.
void BM_Root_SearchKeystroke(benchmark::State& state) {
    RootShown& r = root_shown();
    gtk_search_entry_set_search_delay(r.entry().gobj(), static_cast<guint>(state.range(0)));
    double total = 0;
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        const guint want = longer ? 99 : 701;
        const double ms = r.timed([&] { r.entry().set_text(longer ? "M-00" : "M-0"); },
                                  [&] { return RootShown::rows(r.tree().column_view) == want; });
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["after_delay_ms"] =
        total / static_cast<double>(state.iterations()) - static_cast<double>(state.range(0));
    r.entry().set_text("");
    RootShown::until([&] { return RootShown::rows(r.tree().column_view) == 701; });
    drain();
}

// Auto test "1" (500 steps) and auto test "2" in turn, each from its row's activation.
void BM_Root_AutoActivation(benchmark::State& state) {
    RootShown& r = root_shown();
    // From the other one: activating the auto test shown changes nothing, and no frame follows.
    const auto& shown = r.screen().selected_auto;
    bool first = shown && shown->auto_.code == "1";
    for (auto _ : state) {
        first = !first;
        const std::string code = first ? "1" : "2";
        const double ms = r.timed(
            [&] { r.activate(first ? 0 : 1); },
            [&] {
                const auto& m = r.screen();
                return m.selected_auto && m.selected_auto->auto_.code == code &&
                       !m.changes.changed(menus::MainScreen::REFRESH_STEPS) &&
                       RootShown::rows(r.tree().step_view) == m.converted_auto->measurements.size();
            });
        state.SetIterationTime(ms / 1000.0);
    }
}

// The anchors: the same two changes on the bare toolkit (bare_lists.c), with the texts of the
// rows the benchmarks above show, in the columns they show them. Each case's ratio to its anchor
// is the program's own share; run them side by side (one --benchmark_filter run).
struct BareRows {
    std::vector<std::string> titles;
    std::vector<std::string> texts;  // row by row
    std::vector<const char*> title_ptrs, text_ptrs;
    guint rows = 0;

    template <class Row>
    BareRows(const std::vector<std::pair<const char*, const char*>>& columns,
             const std::vector<Glib::RefPtr<Row>>& made) {
        for (const auto& [key, property] : columns) titles.push_back(lang::tr(key));
        for (const auto& row : made)
            for (const auto& column : columns) texts.push_back(row->get_text(column.second));
        rows = static_cast<guint>(made.size());
        point();
    }
    void point() {
        title_ptrs.clear();
        text_ptrs.clear();
        for (const auto& t : titles) title_ptrs.push_back(t.c_str());
        for (const auto& t : texts) text_ptrs.push_back(t.c_str());
    }
    guint columns() const { return static_cast<guint>(titles.size()); }
};

const std::vector<std::pair<const char*, const char*>> BARE_AUTO_COLUMNS = {
    {"DEVICE_CODE", "machinecode"}, {"MACHINE_NAME", "machinename"}, {"SITE_CODE", "sitecode"},
    {"SITE_NAME", "sitename"},      {"LOCATION", "location"},        {"MEMORY_CODE", "code"},
    {"MEMORY_NAME", "name"},        {"TODO_PASS_FAIL", "counts"}};
const std::vector<std::pair<const char*, const char*>> BARE_STEP_COLUMNS = {
    {"ID", "id"},
    {"STANDARD", "standard"},
    {"FUNCTION", "function"},
    {"STATUS", "status"},
    {"TIMESTAMP", "measurementTimestamp"}};

// Which of `autos` a search for `text` shows.
std::vector<gboolean> searched(const std::vector<models::autos::AutoWrapper>& autos,
                               const std::string& text) {
    const auto found = selection::filter_autos(autos, text);
    std::vector<gboolean> shown(autos.size(), FALSE);
    std::size_t next = 0;
    for (std::size_t i = 0; i < autos.size() && next < found.size(); ++i)
        if (autos[i] == found[next]) shown[i] = TRUE, ++next;
    return shown;
}

// The auto list's search: large:1 the main screen's 1,000 auto tests, large:0 client 1's 701 of
// the whole window (BM_Root_SearchKeystroke), both with the keystrokes of those cases, shown
// with look:3 as the program shows them (texts, markup, ellipsis, separators, sorting). The
// looks below take away one of these at a time, down to look:0, the plainest list of as many
// rows: 7 columns of short texts ("M-0001 c0"), as ../shared/anchors/bare_column_filter.c has.
//   look:1 the real texts in plain labels, no sorting; look:2 decorated, no sorting.
void BM_Anchor_SearchKeystroke(benchmark::State& state) {
    const Data& large = data_set(true);
    const auto& autos = state.range(0) != 0 ? large.autos : large.client_1;
    const auto look = state.range(1);
    std::vector<Glib::RefPtr<glib::AutoRowObject>> made;
    for (const auto& wrapper : autos) made.push_back(glib::AutoRowObject::from_wrapper(wrapper));
    BareRows rows(BARE_AUTO_COLUMNS, made);
    std::vector<gboolean> longer = searched(autos, "m-00"), shorter = searched(autos, "m-0");
    if (look == 0) {
        rows.titles.clear();
        rows.texts.clear();
        for (int c = 0; c < 7; ++c) rows.titles.push_back("Column " + std::to_string(c));
        for (guint r = 0; r < rows.rows; ++r)
            for (int c = 0; c < 7; ++c) rows.texts.push_back(fmt::format("M-{:04} c{}", r + 1, c));
        for (guint r = 0; r < rows.rows; ++r) {
            longer[r] = rows.texts[r * 7].find("M-00") == 0;
            shorter[r] = rows.texts[r * 7].find("M-0") == 0;
        }
        rows.point();
    }
    BareList* list =
        bare_list_new(rows.title_ptrs.data(), rows.columns(),
                      BareLook{.decorated = look >= 2, .sortable = look >= 3, .filtered = TRUE});
    bare_list_set_rows(list, rows.text_ptrs.data(), rows.rows);
    bool is_longer = false;
    for (auto _ : state) {
        is_longer = !is_longer;
        CALLGRIND_TOGGLE_COLLECT;
        const double ms = bare_list_filter(list, (is_longer ? longer : shorter).data());
        CALLGRIND_TOGGLE_COLLECT;
        state.SetIterationTime(ms / 1000.0);
    }
    bare_list_free(list);
}

// The step list of auto test "1" (500 steps) as a new model, coming from auto test "2"'s:
// both:0 times only the 500 steps (BM_MainScreen_AutoActivation), both:1 both in turn
// (BM_Root_AutoActivation).
void BM_Anchor_AutoActivation(benchmark::State& state) {
    const auto& autos = data_set(true).autos;
    auto steps_of = [&](const char* code) {
        for (const auto& a : autos)
            if (a.auto_.code == code) return ui::auto_step_rows(convert::convert_auto(a));
        throw std::runtime_error("no such auto test");
    };
    const BareRows first(BARE_STEP_COLUMNS, steps_of("1")),
        second(BARE_STEP_COLUMNS, steps_of("2"));
    // As the step list shows them: decorated, no sorting, no filter.
    BareList* list =
        bare_list_new(first.title_ptrs.data(), first.columns(),
                      BareLook{.decorated = TRUE, .sortable = FALSE, .filtered = FALSE});
    const bool both = state.range(0) != 0;
    bool is_first = false;
    for (auto _ : state) {
        is_first = both ? !is_first : true;
        if (!both) bare_list_new_model(list, second.text_ptrs.data(), second.rows);  // not counted
        const BareRows& timed = is_first ? first : second;
        CALLGRIND_TOGGLE_COLLECT;
        const double ms = bare_list_new_model(list, timed.text_ptrs.data(), timed.rows);
        CALLGRIND_TOGGLE_COLLECT;
        state.SetIterationTime(ms / 1000.0);
    }
    bare_list_free(list);
}

}  // namespace

#define SCREEN_BENCH(fn) \
    BENCHMARK(fn)->ArgName("large")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)

SCREEN_BENCH(BM_MainScreen_SearchKeystroke);
SCREEN_BENCH(BM_MainScreen_StepActivation);
SCREEN_BENCH(BM_MainScreen_AutoActivation);
SCREEN_BENCH(BM_ClientSelection_SearchKeystroke);
SCREEN_BENCH(BM_MainScreen_NextFrameAlone);
BENCHMARK(BM_MainScreenHeader_SetClientName)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientHeader_SetBusy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Root_SearchKeystroke)
    ->ArgName("delay_ms")
    ->Arg(150)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Root_AutoActivation)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_SearchKeystroke)
    ->ArgNames({"large", "look"})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Args({1, 2})
    ->Args({1, 1})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anchor_AutoActivation)
    ->ArgName("both")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreen_ViewParts)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    gtk_init();
    adw_init();
    Gtk::init_gtkmm_internals();
    lang::set_language(lang::Language::ENG);
    // The auto test collection prints a line per test; keep the figures readable.
    std::fflush(stdout);
    const int kept = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    (void)data_set(false);
    (void)data_set(true);
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(null);
    close(kept);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
