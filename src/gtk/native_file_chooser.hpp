#pragma once
// The file chooser of the running application: a modal GTK native file chooser (the system's own
// dialog where GTK has one, GTK's otherwise).
#include <filesystem>
#include <optional>

#include "platform/file_chooser.hpp"

namespace tvk310_exporter::gtk {

class NativeFileChooser : public platform::FileChooser {
  public:
    // Builds the dialog with no parent window, adds the filters (the first made current), sets
    // the title (none when empty), the folder and the suggested name when given, shows it and
    // returns. The dialog lives until it has answered.
    void choose(platform::ChooserRequest request, platform::ChooserCallback on_answer) override;
};

// Where a file dialog opens when nothing of its kind was chosen yet: `documents` when it is a
// folder, else `home`.
std::filesystem::path start_folder(const std::optional<std::filesystem::path>& documents,
                                   const std::filesystem::path& home);
// start_folder of the user's documents folder (G_USER_DIRECTORY_DOCUMENTS) and home folder.
std::filesystem::path documents_folder();

}  // namespace tvk310_exporter::gtk
