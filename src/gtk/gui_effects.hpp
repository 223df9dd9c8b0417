#pragma once
#include <functional>
#include <memory>
#include <string>

#include "component/effects.hpp"

namespace tvk310_exporter::gtk {

// The effects of the running application: GTK's native file chooser, the warning box through the
// platform's message box titled by `warning_title` (asked at every box), the system's opener and
// clock, the disk and the process's language. Lives as long as the components that use it.
class GuiEffects {
  public:
    explicit GuiEffects(std::function<std::string()> warning_title);
    ~GuiEffects();
    GuiEffects(const GuiEffects&) = delete;
    GuiEffects& operator=(const GuiEffects&) = delete;

    component::Effects effects();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tvk310_exporter::gtk
