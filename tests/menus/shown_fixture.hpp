#pragma once
// A screen or header bar on its controller, shown in a window under Xvfb, its output recorded.
#include <memory>

#include <gtkmm/window.h>

#include "app/gui_fixture.hpp"
#include "component/component.hpp"
#include "support/effects.hpp"
#include "support/frames.hpp"
#include "support/main_loop.hpp"
#include "support/recording_sender.hpp"

namespace tvk310_exporter::test {

template <class C>
class ShownComponent : public GuiTest {
  protected:
    // The component's root widget as the window's child or, for a header bar, its title bar.
    void show(C model, int width, int height, bool title_bar = false) {
        controller = std::make_unique<component::Controller<C>>(std::move(model), effects.effects(),
                                                                root.sender());
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(width, height);
        if (title_bar)
            window->set_titlebar(controller->widgets().root());
        else
            window->set_child(controller->widgets().root());
        window->present();
        ASSERT_TRUE(next_frame(*window)) << "the window was never drawn";
    }
    // Sends and waits until the message, and what the component sent itself on it, is handled
    // and the window has drawn the result.
    template <class M>
    void send(M msg) {
        ASSERT_TRUE(send_and_wait(*controller, std::move(msg), *window));
    }
    // Runs `act` (a click, an activation) and waits until the message it causes is handled and
    // drawn.
    template <class F>
    void handled(F act) {
        ASSERT_TRUE(handled_and_drawn(*controller, act, *window)) << "no message came of it";
    }
    void TearDown() override {
        if (window) window->destroy();
        window.reset();
        controller.reset();
    }
    auto& tree() { return *controller->widgets().tree; }

    RecordedEffects effects;
    RecordingReceiver<component::output_t<C>> root;
    std::unique_ptr<Gtk::Window> window;
    std::unique_ptr<component::Controller<C>> controller;
};

}  // namespace tvk310_exporter::test
