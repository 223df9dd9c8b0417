// The messages a screen sends itself from its view step, which the program's sequence keeps:
// each one only ends the repeats of a held mark. Handled after the pass that sent it, it leaves
// the next pass nothing to rebuild and sends nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headers/client_header.hpp"
#include "headers/main_screen_header.hpp"
#include "lang/lookup.hpp"
#include "menus/main_screen.hpp"
#include "menus/update_harness.hpp"

namespace tvk310_exporter {
namespace {

namespace ch = headers::client_header;
namespace mh = headers::main_screen_header;
namespace ms = menus::main_screen;

struct Seen {
    unsigned held = 0;   // the marks before the message
    unsigned after = 0;  // what the next pass would rebuild
    std::size_t sent = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// `before`, each message followed by the clear the controller runs after its view pass, then
// `own` alone.
template <class C>
Seen handled(C model, std::vector<typename C::Input> before, typename C::Input own) {
    test::UpdateHarness<C> h{std::move(model)};
    for (auto& m : before) {
        h.send(std::move(m));
        h.model.changes.reset();
    }
    h.self.take();
    h.out.take();
    Seen seen;
    seen.held = h.model.changes.bits();
    h.send(std::move(own));
    seen.after = h.model.changes.bits();
    seen.sent = h.self.take().size() + h.out.take().size();
    return seen;
}

headers::ClientHeader client_header() {
    return headers::ClientHeader("dark-mode-symbolic", false,
                                 [](const component::Effects&) { return false; });
}
headers::MainScreenHeader main_header() {
    return headers::MainScreenHeader("dark-mode-symbolic",
                                     [](const component::Effects&) { return false; });
}

TEST(OwnMessages, EachEndsItsMarkAndRebuildsNothing) {
    using headers::ClientHeader;
    using headers::MainScreenHeader;
    using menus::MainScreen;
    const std::vector<state::QzSerialInfo> testers = {{"TVK-310 - 7", "COM9"}};
    struct Case {
        const char* what;
        Seen seen;
        unsigned held;
    };
    const std::vector<Case> cases = {
        {"ResetChanges after a new tester list",
         handled(client_header(), {ch::SetSerialPorts{testers}}, ch::ResetChanges{}),
         ClientHeader::TESTER_LIST},
        {"ResetChanges after the placeholder's language changed",
         handled(
             client_header(),
             {ch::SetSerialPorts{{}}, ch::ResetChanges{}, ch::SwitchLanguage{lang::Language::GER}},
             ch::ResetChanges{}),
         ClientHeader::TESTER_LIST},
        {"ResetChanges with nothing held", handled(client_header(), {}, ch::ResetChanges{}), 0},
        {"ListsRefreshed after a new auto list",
         handled(MainScreen{}, {ms::SetAutos{{}}}, ms::ListsRefreshed{}),
         MainScreen::REFRESH_AUTOS | MainScreen::REFRESH_STEPS},
        {"ListsRefreshed after an auto test's activation",
         handled(MainScreen{}, {ms::SelectAuto{"1", "none", 0}}, ms::ListsRefreshed{}),
         MainScreen::REFRESH_STEPS},
        {"TextsTranslated at the start", handled(main_header(), {}, mh::TextsTranslated{}),
         MainScreenHeader::TEXTS},
        {"TextsTranslated after Retranslate",
         handled(main_header(), {mh::TextsTranslated{}, mh::Retranslate{}}, mh::TextsTranslated{}),
         MainScreenHeader::TEXTS},
    };
    lang::set_language(lang::Language::ENG);
    for (const Case& c : cases) EXPECT_EQ(c.seen, (Seen{c.held, 0, 0})) << c.what;
}

}  // namespace
}  // namespace tvk310_exporter
