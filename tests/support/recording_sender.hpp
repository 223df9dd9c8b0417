#pragma once
// A receiving end for tests: every message sent to it is kept at once, on the sending thread, with
// no main loop needed. Put its sender where a component expects a child's, the worker's, its own
// or its parent's, then read back what the update step sent.
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "component/component.hpp"

namespace tvk310_exporter::test {

template <class Msg>
class RecordingReceiver {
  public:
    RecordingReceiver() : inbox_(std::make_shared<Box>()) {}

    component::Sender<Msg> sender() const {
        return component::sender_to(std::shared_ptr<component::Inbox<Msg>>(inbox_));
    }

    // What was sent so far, in order.
    std::vector<Msg> messages() const {
        std::lock_guard lock(inbox_->mutex);
        return inbox_->messages;
    }
    // The same, and forgets them.
    std::vector<Msg> take() {
        std::lock_guard lock(inbox_->mutex);
        return std::exchange(inbox_->messages, {});
    }

    // The receiver goes: later sends fail with "Receiver was dropped!".
    void drop() { inbox_.reset(); }

  private:
    struct Box : component::Inbox<Msg> {
        bool push(Msg&& msg) override {
            std::lock_guard lock(mutex);
            messages.push_back(std::move(msg));
            return true;
        }
        mutable std::mutex mutex;
        std::vector<Msg> messages;
    };
    std::shared_ptr<Box> inbox_;
};

}  // namespace tvk310_exporter::test
