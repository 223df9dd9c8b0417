/*
 * Shows a Warning-kind message box and asks for the title anew each time; without a title
 * callback, the title is empty.
 */
#include "platform/warning_box.hpp"

#include "platform/message_box.hpp"

namespace tvk310_exporter::platform {

void MessageWarningBox::show(const std::string& text) {
    show_message_box(BoxKind::Warning, title_ ? title_() : std::string(), text);
}

}  // namespace tvk310_exporter::platform
