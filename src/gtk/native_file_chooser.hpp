#pragma once
// The file chooser of the running application: a modal GTK native file chooser (the system's own
// dialog where GTK has one, GTK's otherwise).
#include "platform/file_chooser.hpp"

namespace tvk310_exporter::gtk {

class NativeFileChooser : public platform::FileChooser {
  public:
    // Builds the dialog with no parent window, adds the filters (the first made current), sets
    // the title (none when empty) and the suggested name when given, shows it and returns. The
    // dialog lives until it has answered.
    void choose(platform::ChooserRequest request, platform::ChooserCallback on_answer) override;
};

}  // namespace tvk310_exporter::gtk
