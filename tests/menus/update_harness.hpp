#pragma once
// A screen's update step driven without a display: its own messages, its output and its effects
// go to recorders.
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "component/component.hpp"
#include "support/effects.hpp"
#include "support/recording_sender.hpp"

namespace tvk310_exporter::test {

template <class C>
struct UpdateHarness {
    using Input = typename C::Input;
    using Output = component::output_t<C>;

    explicit UpdateHarness(C m) : model(std::move(m)) {}

    // One message through the update step.
    void send(Input msg) { model.update(std::move(msg), ctx); }
    // The messages the screen sent itself, handled in order (and what those send, too).
    void run_own() {
        for (auto msgs = self.take(); !msgs.empty(); msgs = self.take())
            for (auto& m : msgs) send(std::move(m));
    }

    C model;
    RecordingReceiver<Input> self;
    RecordingReceiver<Output> out;
    component::children_t<C> children{};
    RecordedEffects effects;
    component::Context<C> ctx{self.sender(), out.sender(), children, effects.effects()};
};

// The alternatives of type T among `messages`, in order.
template <class T, class Variant>
std::vector<T> only(const std::vector<Variant>& messages) {
    std::vector<T> found;
    for (const auto& m : messages)
        if (const T* t = std::get_if<T>(&m)) found.push_back(*t);
    return found;
}

}  // namespace tvk310_exporter::test
