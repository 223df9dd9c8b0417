#pragma once
// What an update step may ask of the world besides messages: a file from the user, a warning box,
// a file opened with its default application, the current time, whole files read and written,
// and the language of the process. The controller hands the same bundle to a component and its
// children; tests build one from recorders (tests/support), the running application from GTK
// (gtk/gui_effects.hpp).
#include <memory>
#include <utility>

#include "lang/language.hpp"
#include "platform/clock.hpp"
#include "platform/file_chooser.hpp"
#include "platform/files.hpp"
#include "platform/opener.hpp"
#include "platform/warning_box.hpp"

namespace tvk310_exporter::component {

// The language every translated text of the process is in: lang::set_language, which reloads
// the translations.
class LanguageSwitch {
  public:
    virtual ~LanguageSwitch() = default;
    virtual void set_language(lang::Language language) = 0;
};

class ProcessLanguage final : public LanguageSwitch {
  public:
    void set_language(lang::Language language) override;
};

class Effects {
  public:
    // No effects: a component that uses one is a programming error (std::logic_error). For
    // components that use none.
    Effects();
    // The opener, the warning box and the files are shared: a file is opened, or a logo stored,
    // from a thread of its own, which may outlive the bundle and whoever made it, and tells
    // through the box when it cannot.
    Effects(platform::FileChooser& file_chooser, std::shared_ptr<platform::WarningBox> warning_box,
            std::shared_ptr<platform::Opener> opener, platform::Clock& clock,
            std::shared_ptr<platform::Files> files, LanguageSwitch& language)
        : file_chooser_(&file_chooser),
          warning_box_(std::move(warning_box)),
          opener_(std::move(opener)),
          clock_(&clock),
          files_(std::move(files)),
          language_(&language) {}

    platform::FileChooser& file_chooser() const { return *file_chooser_; }
    platform::WarningBox& warning_box() const { return *warning_box_; }
    const std::shared_ptr<platform::WarningBox>& shared_warning_box() const { return warning_box_; }
    platform::Opener& opener() const { return *opener_; }
    const std::shared_ptr<platform::Opener>& shared_opener() const { return opener_; }
    platform::Clock& clock() const { return *clock_; }
    platform::Files& files() const { return *files_; }
    const std::shared_ptr<platform::Files>& shared_files() const { return files_; }
    LanguageSwitch& language() const { return *language_; }

  private:
    platform::FileChooser* file_chooser_;
    std::shared_ptr<platform::WarningBox> warning_box_;
    std::shared_ptr<platform::Opener> opener_;
    platform::Clock* clock_;
    std::shared_ptr<platform::Files> files_;
    LanguageSwitch* language_;
};

}  // namespace tvk310_exporter::component
