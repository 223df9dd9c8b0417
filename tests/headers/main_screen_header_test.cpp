// The main-screen header's update step without a display: what each control asks of the root
// and of the main screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headers/main_screen_header.hpp"
#include "menus/update_harness.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace mh = main_screen_header;
using Harness = test::UpdateHarness<MainScreenHeader>;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr const char* MAIN_SCREEN_HEADER_TARGET = "tvk310_exporter::headers::main_screen_header";

// Builds a header whose starting theme icon is "dark-mode-symbolic" and whose callback over
// component::Effects returns true for every call.
MainScreenHeader header() {
    return MainScreenHeader("dark-mode-symbolic", [](const component::Effects&) { return true; });
}

// Keeps only the CreateReport messages sent to the root, in send order, which the report test
// reads by index.
std::vector<mh::out::CreateReport> reports(Harness& h) {
    return test::only<mh::out::CreateReport>(h.out.take());
}

// Verbose starts true, so Export{false} asks {true,false}; the repeated SetVerbose{false} must
// keep false rather than flip it, giving {false,false} and {false,true}; then {true,true}. Four
// reports for four exports show SetVerbose sends none.
TEST(MainScreenHeaderUpdate, ExportsCarryTheReportDetailChosen) {
    Harness h{header()};
    EXPECT_TRUE(h.model.verbose);
    h.send(mh::Export{false});
    h.send(mh::SetVerbose{false});
    h.send(mh::SetVerbose{false});  // the active toggle clicked again
    h.send(mh::Export{false});
    h.send(mh::Export{true});
    h.send(mh::SetVerbose{true});
    h.send(mh::Export{true});
    auto asked = reports(h);
    ASSERT_EQ(asked.size(), 4u);
    const std::pair<bool, bool> want[] = {
        {true, false}, {false, false}, {false, true}, {true, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(asked[i].verbose, want[i].first) << i;
        EXPECT_EQ(asked[i].csv, want[i].second) << i;
    }
}

// SetClientName sends nothing, so the four outputs taken later map in order onto the four controls
// after it.
TEST(MainScreenHeaderUpdate, ControlsBecomeTheRootsMessages) {
    // Captures log lines in this scope so they can be read back by target and level.
    test::ScopedCapture log;
    Harness h{header()};
    EXPECT_EQ(h.model.client_name, "Placeholder Client");
    h.send(mh::SetClientName{"5 - Smith & Sons"});
    EXPECT_EQ(h.model.client_name, "5 - Smith & Sons");
    EXPECT_EQ(log->messages(MAIN_SCREEN_HEADER_TARGET, spdlog::level::debug),
              std::vector<std::string>{"Setting client name to 5 - Smith & Sons"});
    h.send(mh::SwitchScreen{false});
    h.send(mh::Search{"M-1"});
    h.send(mh::ThemeToggled{true});
    h.send(mh::SaveClient{});
    auto sent = h.out.take();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_FALSE(std::get<mh::out::ShowClient>(sent[0]).show);
    EXPECT_EQ(std::get<mh::out::Search>(sent[1]).text, "M-1");
    EXPECT_TRUE(std::get<mh::out::ThemeChanged>(sent[2]).dark);
    EXPECT_TRUE(std::holds_alternative<mh::out::SaveClientDialog>(sent[3]));
}

// Root messages only change the model; the final take() checks show none of them sends anything.
TEST(MainScreenHeaderUpdate, RootMessagesSetTheState) {
    Harness h{header()};
    h.send(mh::TextsTranslated{});
    EXPECT_FALSE(h.model.changes.changed(MainScreenHeader::TEXTS));
    h.send(mh::Retranslate{});
    EXPECT_TRUE(h.model.changes.changed(MainScreenHeader::TEXTS));
    h.send(mh::SetDarkMode{true});
    // Dark mode shows the light-mode icon, and light mode the dark one.
    EXPECT_EQ(h.model.theme_icon, "light-mode-symbolic");
    h.send(mh::SetDarkMode{false});
    EXPECT_EQ(h.model.theme_icon, "dark-mode-symbolic");
    h.send(mh::SetBusy{true});
    EXPECT_TRUE(h.model.busy);
    // Cleared first so that Activate setting it back to true is observable.
    h.model.show_window_buttons = false;
    h.send(mh::Activate{lang::Language::ITA});
    EXPECT_TRUE(h.model.show_window_buttons);
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_TRUE(h.self.take().empty());
}

}  // namespace
}  // namespace tvk310_exporter::headers
