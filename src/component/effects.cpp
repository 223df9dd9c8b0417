#include "component/effects.hpp"

#include <stdexcept>

#include "component/native_file_chooser.hpp"

namespace tvk310_exporter::component {
namespace {

[[noreturn]] void missing() { throw std::logic_error("No effects were given to this component"); }

struct Missing final : platform::FileChooser,
                       platform::WarningBox,
                       platform::Opener,
                       platform::Clock {
    void choose(platform::ChooserRequest, platform::ChooserCallback) override { missing(); }
    void show(const std::string&) override { missing(); }
    std::expected<void, std::string> open(const std::filesystem::path&) override { missing(); }
    std::chrono::system_clock::time_point now() override { missing(); }
};

Missing& missing_effects() {
    static Missing m;  // holds no state
    return m;
}

}  // namespace

Effects::Effects()
    : Effects(missing_effects(), missing_effects(),
              std::shared_ptr<platform::Opener>(std::shared_ptr<void>(), &missing_effects()),
              missing_effects()) {}

struct GuiEffects::Parts {
    explicit Parts(std::function<std::string()> title) : warning_box(std::move(title)) {}
    NativeFileChooser file_chooser;
    platform::MessageWarningBox warning_box;
    std::shared_ptr<platform::SystemOpener> opener = std::make_shared<platform::SystemOpener>();
    platform::SystemClock clock;
};

GuiEffects::GuiEffects(std::function<std::string()> warning_title)
    : parts_(std::make_unique<Parts>(std::move(warning_title))) {}
GuiEffects::~GuiEffects() = default;

Effects GuiEffects::effects() {
    return Effects(parts_->file_chooser, parts_->warning_box, parts_->opener, parts_->clock);
}

}  // namespace tvk310_exporter::component
