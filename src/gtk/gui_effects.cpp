/*
 * Builds every platform service the running application's components use and hands them out
 * together as a component::Effects. They sit in one Parts object behind a pointer, so none of them
 * moves while the GuiEffects lives.
 */
#include "gtk/gui_effects.hpp"

#include <utility>

#include "gtk/native_file_chooser.hpp"

namespace tvk310_exporter::gtk {

struct GuiEffects::Parts {
    explicit Parts(std::function<std::string()> title)
        : warning_box(std::make_shared<platform::MessageWarningBox>(std::move(title))) {}
    NativeFileChooser native_chooser;
    // Declared after native_chooser, so that member is already built when this one is given it.
    platform::FolderMemory file_chooser{native_chooser, documents_folder};
    std::shared_ptr<platform::MessageWarningBox> warning_box;
    std::shared_ptr<platform::SystemOpener> opener = std::make_shared<platform::SystemOpener>();
    platform::SystemClock clock;
    std::shared_ptr<platform::DiskFiles> files = std::make_shared<platform::DiskFiles>();
    component::ProcessLanguage language;
};

GuiEffects::GuiEffects(std::function<std::string()> warning_title)
    : parts_(std::make_unique<Parts>(std::move(warning_title))) {}
// Defaulted here, where Parts is complete, because unique_ptr must see the whole type to destroy
// it.
GuiEffects::~GuiEffects() = default;

component::Effects GuiEffects::effects() {
    // Each call builds a fresh Effects over the same parts, so every caller shares one warning
    // box, opener and set of files.
    return component::Effects(parts_->file_chooser, parts_->warning_box, parts_->opener,
                              parts_->clock, parts_->files, parts_->language);
}

}  // namespace tvk310_exporter::gtk
