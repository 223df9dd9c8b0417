#pragma once
// Waiting for what a widget test checks instead of for a time: a widget mapped, the next frame of
// its window painted (layout included), a component's messages handled. Each wait returns as
// soon as its state holds; its bound (from main_loop.hpp) is only there for a hung loop.
#include <cstdint>
#include <memory>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include "component/component.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::test {

// Until `widget` is mapped (shown on a mapped window).
inline bool mapped(GtkWidget* widget) {
    return iterate_until([widget] { return gtk_widget_get_mapped(widget) != FALSE; });
}

// Until the window of `widget` has painted a frame that began after this call: whatever was
// changed before it has been laid out and drawn. The X server has the pixels when it returns.
inline bool next_frame(GtkWidget* widget) {
    if (!mapped(widget)) return false;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    if (clock == nullptr) return false;
    int painted = 0;
    const gulong id = g_signal_connect_swapped(clock, "after-paint",
                                               G_CALLBACK(+[](int* count) { ++*count; }), &painted);
    gtk_widget_queue_draw(widget);  // a frame comes even when nothing else asked for one
    const bool done = iterate_until([&] { return painted > 0; });
    g_signal_handler_disconnect(clock, id);
    gdk_display_sync(gtk_widget_get_display(widget));
    return done;
}
inline bool next_frame(Gtk::Widget& widget) { return next_frame(widget.gobj()); }

// Until everything posted to the main loop before this call has run: idle sources of one
// priority run in the order they were attached, so a message sent before it (and not sent on by
// its handler) has been handled. For checks that something did not happen.
inline bool caught_up() {
    auto ran = std::make_shared<bool>(false);
    component::post_to_main_loop([ran] { *ran = true; });
    return iterate_until([&] { return *ran; });
}

// Until `controller` has handled more than `before` messages. The messages a component sends
// itself while handling one (a refresh pass) are handled in the same drain of its mailbox, so
// they are done too.
template <class C>
bool handled_after(const component::Controller<C>& controller, std::uint64_t before) {
    return iterate_until([&] { return controller.handled() > before; });
}

// Runs `act` (a click, an activation, a send) and waits until the message it causes is handled,
// then for the next frame of `shown` (the window the component is in), so what the view step
// changed is laid out.
template <class C, class F>
bool handled_and_drawn(const component::Controller<C>& controller, F act, Gtk::Widget& shown) {
    const std::uint64_t before = controller.handled();
    act();
    return handled_after(controller, before) && next_frame(shown);
}

template <class C, class M>
bool send_and_wait(const component::Controller<C>& controller, M msg, Gtk::Widget& shown) {
    bool sent = false;
    return handled_and_drawn(
               controller, [&] { sent = controller.sender().send(std::move(msg)).has_value(); },
               shown) &&
           sent;
}

}  // namespace tvk310_exporter::test
