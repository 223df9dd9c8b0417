#include "gtk/message_box.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <glibmm/main.h>
#include <gtkmm/init.h>
#include <gtkmm/messagedialog.h>

#include "component/component.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::gtk {
namespace {

// One box a thread waits for.
struct Wait {
    std::mutex mutex;
    std::condition_variable closed_cv;
    bool closed = false;
    void close() {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        closed_cv.notify_all();
    }
};

struct Registry {
    std::mutex mutex;  // guards all that follows
    std::thread::id main_thread;
    bool open = false;  // false once the GTK box is uninstalled
    std::set<std::shared_ptr<Wait>> waits;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Makes the dialog and calls `on_closed` once the user has answered it. Main thread.
void open_dialog(platform::BoxKind kind, const std::string& title, const std::string& text,
                 std::function<void()> on_closed) {
    auto* dialog = new Gtk::MessageDialog(
        title, false,
        kind == platform::BoxKind::Error ? Gtk::MessageType::ERROR : Gtk::MessageType::WARNING,
        Gtk::ButtonsType::OK, true);
    dialog->set_title(title);
    // Text that is not UTF-8 (a reason naming a folder whose name is not) would reach Pango as
    // it is: each ill-formed part becomes one U+FFFD instead.
    if (!text.empty()) dialog->set_secondary_text(text::decode_utf8_lossy(text));
    dialog->set_hide_on_close(true);
    dialog->get_widget_for_response(Gtk::ResponseType::OK)->set_name("box-ok");
    dialog->signal_response().connect([dialog, on_closed = std::move(on_closed)](int) {
        dialog->hide();
        // Not inside its own signal: the dialog goes once the handler has returned.
        Glib::signal_idle().connect_once([dialog] { delete dialog; });
        on_closed();
    });
    dialog->show();
}

}  // namespace

void show_gtk_message_box(platform::BoxKind kind, const std::string& title,
                          const std::string& text) {
    Registry& r = registry();
    const bool on_main_thread = [&] {
        std::lock_guard lock(r.mutex);
        return std::this_thread::get_id() == r.main_thread;
    }();
    if (on_main_thread) {
        // Waiting for the main loop from the main thread would never end: run a nested loop.
        auto loop = Glib::MainLoop::create();
        open_dialog(kind, title, text, [loop] { loop->quit(); });
        loop->run();
        return;
    }
    auto wait = std::make_shared<Wait>();
    {
        std::lock_guard lock(r.mutex);
        if (!r.open) return;
        r.waits.insert(wait);
    }
    component::post_to_main_loop(
        [kind, title, text, wait] { open_dialog(kind, title, text, [wait] { wait->close(); }); });
    {
        std::unique_lock lock(wait->mutex);
        wait->closed_cv.wait(lock, [&] { return wait->closed; });
    }
    std::lock_guard lock(r.mutex);
    r.waits.erase(wait);
}

GtkMessageBoxes::GtkMessageBoxes() {
    Gtk::init_gtkmm_internals();  // the dialogs are gtkmm objects
    {
        std::lock_guard lock(registry().mutex);
        registry().main_thread = std::this_thread::get_id();
        registry().open = true;
    }
    previous_ = platform::set_message_box_handler(show_gtk_message_box);
}

GtkMessageBoxes::~GtkMessageBoxes() {
    platform::set_message_box_handler(std::move(previous_));
    std::lock_guard lock(registry().mutex);
    registry().open = false;
    registry().main_thread = {};
    for (const auto& wait : registry().waits) wait->close();
}

}  // namespace tvk310_exporter::gtk
