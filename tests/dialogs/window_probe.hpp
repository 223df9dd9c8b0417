#pragma once
// Driving the settings windows as a user would, through their widgets: finding widgets in tree
// order, typing, clicking, closing by the title bar; GLib warnings counted.
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/init.h>
#include <gtkmm/label.h>
#include <gtkmm/textbuffer.h>
#include <gtkmm/textview.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "lang/lookup.hpp"
#include "report/form.hpp"
#include "support/data_folder.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::test {

// Every widget of type T below `root` (itself included), depth first in child order; popovers
// are children of their buttons, so a calendar inside one is found too.
template <class T>
void collect(Gtk::Widget& root, std::vector<T*>& out) {
    if (auto* hit = dynamic_cast<T*>(&root)) out.push_back(hit);
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        collect(*child, out);
}
template <class T>
std::vector<T*> all(Gtk::Widget& root) {
    std::vector<T*> out;
    collect(root, out);
    return out;
}

// The direct children of a box, in order.
inline std::vector<Gtk::Widget*> children(Gtk::Widget& box) {
    std::vector<Gtk::Widget*> out;
    for (auto* child = box.get_first_child(); child; child = child->get_next_sibling())
        out.push_back(child);
    return out;
}

inline Gtk::Button* button_labelled(Gtk::Widget& root, const std::string& label) {
    for (auto* b : all<Gtk::Button>(root))
        if (b->get_label().raw() == label) return b;
    return nullptr;
}

inline void click(Gtk::Button& button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// What the title bar's close button does.
inline void close_by_title_bar(Gtk::Window& window) { gtk_window_close(window.gobj()); }

inline std::string text_of(Gtk::TextView& view) {
    auto buffer = view.get_buffer();
    return buffer->get_text(buffer->begin(), buffer->end(), true);
}
// Typing or pasting at the end of the text.
inline void type_at_end(Gtk::TextView& view, const std::string& text) {
    auto buffer = view.get_buffer();
    buffer->insert(buffer->end(), text);
}

// Typing at the cursor as a key press does (Enter is "\n"), after putting the cursor at `offset`
// (characters; negative: where it is).
inline void type_at_cursor(Gtk::TextView& view, const std::string& text, int offset = -1) {
    auto buffer = view.get_buffer();
    if (offset >= 0) buffer->place_cursor(buffer->get_iter_at_offset(offset));
    g_signal_emit_by_name(view.gobj(), "insert-at-cursor", text.c_str());
}
// The cursor's position in characters.
inline int cursor_of(Gtk::TextView& view) {
    return view.get_buffer()->get_insert()->get_iter().get_offset();
}

// Watches a window until it is finalized.
class Gone {
  public:
    explicit Gone(Gtk::Window& window) : object_(G_OBJECT(window.gobj())) {
        g_object_add_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
    ~Gone() {
        if (object_) g_object_remove_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
    bool gone() const { return object_ == nullptr; }
    bool wait() {
        return iterate_until([this] { return gone(); });
    }

  private:
    GObject* object_;
};

// Warnings and criticals logged through GLib since the last reset (the default writer still
// prints them).
inline std::atomic<int>& glib_warnings() {
    static std::atomic<int> count{0};
    return count;
}
inline void count_glib_warnings() {
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
                if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) ++glib_warnings();
                return g_log_writer_default(level, fields, n, nullptr);
            },
            nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

class WindowTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        count_glib_warnings();
        // The keys themselves: the windows are found by what they show, in any language.
        lang::set_translations_for_testing({});
        report::forget_report_forms();
    }
};

}  // namespace tvk310_exporter::test
