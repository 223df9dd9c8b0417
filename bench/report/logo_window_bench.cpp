// How long the report preferences window stops answering while it takes a large logo: the
// preview after the file is chosen, and OK until the window has gone. A tick every 5 ms on the
// main loop marks when the loop was free; the longest gap between two ticks (or one call that ran
// on the loop, whichever is longer) is the time the window could not answer. Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env GSK_RENDERER=cairo ... logo_window_bench png
// The pictures are made here, in a folder of their own (kept with KEEP=folder for another run):
// "png" a 10000 x 10000 PNG (100 megapixels, the most that is taken), "jpeg" an 8000 x 6000
// camera-like JPEG (48 megapixels). Prints one line per step; the process's peak memory at the end.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include "dialogs/gtk_start.hpp"
#include "dialogs/report_preferences_dialog.hpp"
#include "dialogs/window_probe.hpp"
#include "lang/lookup.hpp"
#include "state/state.hpp"
#include "support/effects.hpp"

namespace {

using namespace tvk310_exporter;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The longest time the main loop was not free, from the ticks and the direct calls.
struct Stall {
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    guint source = 0;
    void start() {
        last = Clock::now();
        longest = {};
        source = g_timeout_add(
            5,
            +[](gpointer data) -> gboolean {
                auto& s = *static_cast<Stall*>(data);
                const auto now = Clock::now();
                s.longest = std::max(s.longest, now - s.last);
                s.last = now;
                return G_SOURCE_CONTINUE;
            },
            this);
    }
    // A call made from here on the main thread, outside an iteration.
    void call(const std::function<void()>& f) {
        const auto before = Clock::now();
        f();
        const auto after = Clock::now();
        longest = std::max(longest, after - before);
        last = after;
    }
    void stop() { g_source_remove(source); }
};

void iterate_until(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// A deterministic noise, so the pictures are the same on every run.
std::uint32_t next(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// A logo-like picture: soft colour fields with a little grain (a PNG of this packs to some MiB),
// or a photograph's detail (grain everywhere, as a camera's JPEG holds).
void make_picture(const fs::path& path, int width, int height, bool photo) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    std::uint32_t seed = 0x9E3779B9u;
    for (int y = 0; y < height; ++y) {
        guint8* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const int grain = photo ? int(next(seed) % 48) - 24 : int(next(seed) % 4);
            const int r = (x * 255 / width) + grain;
            const int g = (y * 255 / height) + grain;
            const int b = ((x / 400 + y / 400) % 2 ? 200 : 60) + grain;
            row[x * 3] = guint8(std::clamp(r, 0, 255));
            row[x * 3 + 1] = guint8(std::clamp(g, 0, 255));
            row[x * 3 + 2] = guint8(std::clamp(b, 0, 255));
        }
    }
    GError* error = nullptr;
    const bool saved =
        photo ? gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", &error, "quality", "92", nullptr)
              : gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, "compression", "6", nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error->message);
        std::exit(1);
    }
}

// The preview has settled: an image or the missing-image icon, and nothing spinning.
bool preview_settled(Gtk::Window& window) {
    for (auto* spinner : test::all<Gtk::Spinner>(window))
        if (spinner->get_spinning()) return false;
    auto images = test::all<Gtk::Image>(window);
    return !images.empty() && images.at(0)->get_storage_type() != Gtk::Image::Type::EMPTY;
}

std::expected<void, component::SendError> ok(report::ReportPreferences,
                                             std::optional<std::string>) {
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::string(argv[1]) != "png" && std::string(argv[1]) != "jpeg")) {
        std::fputs("usage: logo_window_bench png|jpeg\n", stderr);
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fputs("logo_window_bench needs a display (xvfb-run)\n", stderr);
        return 1;
    }
    const bool photo = std::string(argv[1]) == "jpeg";
    char folder[] = "/tmp/logo_window_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    const char* keep = std::getenv("KEEP");
    const fs::path pictures = keep ? fs::path(keep) : fs::path(folder);
    fs::create_directories(pictures);
    const fs::path picture = pictures / (photo ? "camera.jpg" : "hundred_megapixels.jpg");
    if (!fs::exists(picture)) {
        const auto start = Clock::now();
        if (photo)
            make_picture(picture, 8000, 6000, true);
        else
            make_picture(picture, 10000, 10000, false);
        std::printf("made %s (%.1f MiB) in %.0f ms\n", picture.filename().c_str(),
                    double(fs::file_size(picture)) / (1 << 20), ms(Clock::now() - start));
    }
    test::start_gtk_with_icons();

    test::RecordedEffects effects;
    Gtk::Window& window = dialogs::report_preferences_dialog(ok, effects.effects());
    iterate_until([&] { return window.get_mapped() && preview_settled(window); });
    GObject* object = G_OBJECT(window.gobj());
    g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&object));

    Stall stall;
    stall.start();
    auto start = Clock::now();
    stall.call([&] { test::click(*test::button_labelled(window, lang::tr("CHOOSE_FILE"))); });
    stall.call([&] { effects.file_chooser.accept(picture); });
    iterate_until([&] { return preview_settled(window); });
    const auto shown = Clock::now() - start;
    const bool previewed =
        test::all<Gtk::Image>(window).at(0)->get_storage_type() == Gtk::Image::Type::PAINTABLE;
    std::printf("preview: main loop blocked at most %.1f ms; shown after %.1f ms (%s)\n",
                ms(stall.longest), ms(shown), previewed ? "picture" : "missing-image icon");

    stall.longest = {};
    start = Clock::now();
    stall.call([&] { test::click(*test::button_labelled(window, lang::tr("OK"))); });
    iterate_until([&] { return object == nullptr || !effects.warning_box.texts().empty(); });
    const auto closed = Clock::now() - start;
    stall.stop();
    std::printf("OK: main loop blocked at most %.1f ms; %s after %.1f ms\n", ms(stall.longest),
                object == nullptr ? "window closed" : "refused", ms(closed));
    for (const auto& text : effects.warning_box.texts()) std::printf("box: %s\n", text.c_str());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.0f MiB\n", double(usage.ru_maxrss) / 1024);
    fs::remove_all(folder);  // the data folder, and the pictures unless they are kept
    return 0;
}
