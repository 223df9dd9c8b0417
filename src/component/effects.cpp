/*
 * Supplies the effects a component gets when none are given: every effect points at one static
 * object whose every operation throws std::logic_error. A component that never uses an effect runs
 * normally, and one that uses any fails on its first use rather than later.
 */
#include "component/effects.hpp"

#include <stdexcept>

#include "lang/lookup.hpp"

namespace tvk310_exporter::component {
namespace {

[[noreturn]] void missing() { throw std::logic_error("No effects were given to this component"); }

struct Missing final : platform::FileChooser,
                       platform::WarningBox,
                       platform::Opener,
                       platform::Clock,
                       platform::Files,
                       LanguageSwitch {
    // Each override calls the [[noreturn]] helper, so even the overrides with a return type never
    // reach the end of their body.
    void choose(platform::ChooserRequest, platform::ChooserCallback) override { missing(); }
    void show(const std::string&) override { missing(); }
    std::expected<void, std::string> open(const std::filesystem::path&) override { missing(); }
    std::chrono::system_clock::time_point now() override { missing(); }
    std::expected<void, std::string> write(const std::filesystem::path&,
                                           std::string_view) override {
        missing();
    }
    std::expected<std::string, std::string> read(const std::filesystem::path&) override {
        missing();
    }
    void set_language(lang::Language) override { missing(); }
};

Missing& missing_effects() {
    static Missing m;  // holds no state
    return m;
}

}  // namespace

void ProcessLanguage::set_language(lang::Language language) { lang::set_language(language); }

// The three shared members use the aliasing constructor with an empty owner: each points at the
// static object but owns and counts nothing. Copies, including those kept by worker threads,
// therefore never delete it.
Effects::Effects()
    : Effects(missing_effects(),
              std::shared_ptr<platform::WarningBox>(std::shared_ptr<void>(), &missing_effects()),
              std::shared_ptr<platform::Opener>(std::shared_ptr<void>(), &missing_effects()),
              missing_effects(),
              std::shared_ptr<platform::Files>(std::shared_ptr<void>(), &missing_effects()),
              missing_effects()) {}

}  // namespace tvk310_exporter::component
