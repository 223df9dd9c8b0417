#pragma once
// The seam for the warning box, a message box of the Warning kind with a fixed title.
#include <functional>
#include <string>

namespace tvk310_exporter::platform {

class WarningBox {
  public:
    virtual ~WarningBox() = default;
    // Shows `text` and returns when the user has closed the box. Any thread.
    virtual void show(const std::string& text) = 0;
};

// The box through show_message_box; `title` is asked at every box, so that it follows a change of
// language.
class MessageWarningBox : public WarningBox {
  public:
    explicit MessageWarningBox(std::function<std::string()> title) : title_(std::move(title)) {}
    void show(const std::string& text) override;

  private:
    std::function<std::string()> title_;
};

}  // namespace tvk310_exporter::platform
