// The three settings windows from their call to their first drawn frame, next to a window with
// one label measured the same way, and one keystroke in a text row of the report settings window
// (buffer change, line cut, set_form_field, store into REPORT_FORM). Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env GSK_RENDERER=cairo ... windows_bench
#include <adwaita.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>
#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/init.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/viewport.h>
#include <gtkmm/window.h>

#include "dialogs/client_preferences_dialog.hpp"
#include "dialogs/gtk_start.hpp"
#include "dialogs/report_preferences_dialog.hpp"
#include "dialogs/report_settings_dialog.hpp"
#include "report/form.hpp"
#include "report/preferences.hpp"
#include "state/state.hpp"

namespace {

using namespace tvk310_exporter;
using Clock = std::chrono::steady_clock;

platform::SystemClock system_clock;  // dates a new report form

void iterate_until(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// From `open` to the end of the window's first painted frame; the window is then closed and
// gone before the next round, outside the measured time.
void first_frame(benchmark::State& state, const std::function<Gtk::Window&()>& open) {
    for (auto _ : state) {
        const auto start = Clock::now();
        Gtk::Window& window = open();
        bool painted = false;
        iterate_until([&] { return window.get_realized(); });
        auto clock = window.get_frame_clock();
        const gulong id = g_signal_connect_swapped(
            clock->gobj(), "after-paint", G_CALLBACK(+[](bool* p) { *p = true; }), &painted);
        iterate_until([&] { return painted; });
        const auto end = Clock::now();
        g_signal_handler_disconnect(clock->gobj(), id);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        GObject* object = G_OBJECT(window.gobj());
        g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
        window.close();
        iterate_until([&] { return object == nullptr; });
    }
}

std::expected<void, component::SendError> ok() { return {}; }

models::autos::AutoWrapper an_auto_test() {
    models::autos::AutoWrapper wrapper;
    wrapper.auto_.code = "12";
    wrapper.auto_.name = "Press";
    return wrapper;
}

void BM_OneLabelWindow(benchmark::State& state) {
    first_frame(state, []() -> Gtk::Window& {
        auto* window = new Gtk::Window;
        window->set_child(*Gtk::make_managed<Gtk::Label>("Label"));
        window->set_hide_on_close(true);
        window->signal_hide().connect(
            [window] { Glib::signal_idle().connect_once([window] { delete window; }); });
        window->present();
        return *window;
    });
}
BENCHMARK(BM_OneLabelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ReportSettingsWindow(benchmark::State& state) {
    first_frame(state, []() -> Gtk::Window& {
        report::REPORT_FORM().set(std::nullopt);  // a new form each time, the longer way
        return dialogs::report_settings_dialog(an_auto_test(), {}, false, system_clock, ok);
    });
}
BENCHMARK(BM_ReportSettingsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

component::Effects no_effects() { return {}; }

void BM_ReportPreferencesWindow(benchmark::State& state) {
    first_frame(state, []() -> Gtk::Window& {
        return dialogs::report_preferences_dialog([](auto, auto) { return ok(); }, no_effects());
    });
}
BENCHMARK(BM_ReportPreferencesWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_ClientPreferencesWindow(benchmark::State& state) {
    first_frame(state, []() -> Gtk::Window& {
        return dialogs::client_preferences_dialog(
            {[](auto) { return ok(); }, [](auto) { return ok(); }}, no_effects());
    });
}
BENCHMARK(BM_ClientPreferencesWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// One character typed at the end of the notes (three lines of prefilled text in the form).
void BM_KeystrokeInTextRow(benchmark::State& state) {
    report::REPORT_FORM().set(std::nullopt);
    report::REPORT_PREFERENCES().set({"Elektro Servis s.r.o.\nPrůmyslová 12\n301 00 Plzeň",
                                      "Ing. Jan Novák\n+420 123 456 789", std::nullopt});
    Gtk::Window& window =
        dialogs::report_settings_dialog(an_auto_test(), {}, false, system_clock, ok);
    iterate_until([&] { return window.get_mapped(); });
    auto* scrolled = dynamic_cast<Gtk::ScrolledWindow*>(window.get_child());
    auto* box = dynamic_cast<Gtk::Viewport*>(scrolled->get_child())->get_child();
    // Item 25 of the main box: NOTES.
    Gtk::Widget* item = box->get_first_child();
    for (int i = 1; i < 25; ++i) item = item->get_next_sibling();
    auto* view = dynamic_cast<Gtk::TextView*>(item->get_last_child());
    auto buffer = view->get_buffer();
    buffer->set_text("Notes of the inspection\nsecond line\n");
    int typed = 0;
    for (auto _ : state) {
        buffer->insert(buffer->end(), "x");
        if (++typed == 200) {  // keep the line at a realistic length
            state.PauseTiming();
            buffer->set_text("Notes of the inspection\nsecond line\n");
            typed = 0;
            state.ResumeTiming();
        }
    }
    window.close();
    iterate_until([] { return !g_main_context_pending(nullptr); });
}
BENCHMARK(BM_KeystrokeInTextRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fputs("windows_bench needs a display (xvfb-run)\n", stderr);
        return 1;
    }
    // A data folder of its own, before its first use.
    char folder[] = "/tmp/windows_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    test::start_gtk_with_icons();
    state::SELECTED_SERIAL().set(state::QzSerialInfo{"TVK-310 - 240017", "COM3"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
