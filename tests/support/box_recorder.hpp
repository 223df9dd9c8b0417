#pragma once
// Records the message boxes raised while it lives, in place of the native box (which would wait
// for a click), from any thread.
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.hpp"

namespace tvk310_exporter::test {

struct Box {
    platform::BoxKind kind;
    std::string title;
    std::string text;
};

class BoxRecorder {
  public:
    BoxRecorder() {
        previous_ = platform::set_message_box_handler(
            [this](platform::BoxKind kind, const std::string& title, const std::string& text) {
                std::lock_guard lock(mutex_);
                boxes_.push_back({kind, title, text});
            });
    }
    ~BoxRecorder() { platform::set_message_box_handler(std::move(previous_)); }
    std::vector<Box> boxes() {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

  private:
    std::mutex mutex_;
    std::vector<Box> boxes_;
    platform::BoxHandler previous_;
};

}  // namespace tvk310_exporter::test
