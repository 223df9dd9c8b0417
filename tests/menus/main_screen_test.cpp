// The main screen's update step without a display: which activated row selects which auto test,
// the step selection, the search, the export request and a new client's list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/convert.hpp"
#include "hash/calculate_hash.hpp"
#include "lang/lookup.hpp"
#include "menus/main_screen.hpp"
#include "menus/update_harness.hpp"
#include "models/autos.hpp"
#include "support/capture_sink.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace ms = main_screen;
using models::autos::AutoWrapper;
using Harness = test::UpdateHarness<MainScreen>;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr const char* MAIN_SCREEN_TARGET = "tvk310_exporter::menus::main_screen";

// Reads a convert fixture and throws on a parse failure, so a broken file stops the test instead
// of leaving an empty auto test behind.
AutoWrapper fixture(const std::string& name) {
    auto w = models::autos::read_auto_wrapper(
        test::read_file(std::string(TVK_FIXTURES_DIR) + "/convert/" + name + ".json"));
    if (!w) throw std::runtime_error("fixture " + name);
    return *w;
}

// Each auto in the list copies the same fixture, measurements included, so the autos differ only
// in these three fields.
AutoWrapper named(AutoWrapper base, std::string code, std::string name, std::string device = "") {
    base.auto_.code = std::move(code);
    base.auto_.name = std::move(name);
    base.auto_.device_code = std::move(device);
    base.machine.reset();  // found by the device code alone
    return base;
}

class MainScreenUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        // These translations are the texts the expectations below compare against: the placeholder
        // for an empty code or name, the single memory's name and the export warning.
        lang::set_translations_for_testing({{"NOT_SPECIFIED", "Not specified"},
                                            {"SINGLE_MEMORY", "Single memory"},
                                            {"NO_AUTO_SELECTED", "Select an auto test first"}});
        base = fixture("rpe");
        autos = {named(base, "1", "Press & line", "M-1"),  // 0
                 named(base, "2", "O'Brien", "M-2"),       // 1
                 named(base, "0", "", "M-3"),              // 2: the single memory
                 named(base, "3", "", "m-4"),              // 3: no name
                 named(base, "1", "Press & line", "X-9"),  // 4: same code and name as 0
                 named(base, "-", "dash", "M-5"),          // 5
                 named(base, "", "no code", "M-6")};       // 6
        // Loading the list may send output of its own; taking it here leaves every test an empty
        // outbox.
        h.send(ms::SetAutos{autos});
        h.out.take();
    }

    AutoWrapper base;
    std::vector<AutoWrapper> autos;
    Harness h{MainScreen{}};
};

TEST_F(MainScreenUpdate, ActivatedRowSelectsTheAutoTestItShows) {
    struct Case {
        std::string code, name;
        int expected;  // position in `autos`, -1: none
        std::string memory_name;
    };
    // Autos 0 and 4 share code and name, and the expected position 0 shows that the first in list
    // order is chosen. The same texts unescaped, "Press & line" or "O'Brien", match nothing,
    // because rows hold them escaped. A missing name yields "-" as the memory name.
    const Case cases[] = {
        // Rows hold the texts escaped.
        {"1", "Press &amp; line", 0, "Press & line"},
        {"2", "O&#x27;Brien", 1, "O'Brien"},
        {"1", "Press & line", -1, ""},
        // The empty code of the single memory and an empty name read tr("NOT_SPECIFIED").
        {"Not specified", "Single memory", 2, "Single memory"},
        {"3", "Not specified", 3, "-"},
        {"1", "Not specified", 0, "Press & line"},
        {"-", "dash", 5, "dash"},
        {"9", "nothing", -1, ""},
        {"2", "O'Brien", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " / " + c.name);
        // Moving the step index to 3 first makes the reset to 0 by the next SelectAuto visible.
        h.send(ms::SelectStep{"x", 0, 0, 3});
        // The last field, 4, is the row position; it is stored as the selected index even when no
        // auto matches.
        h.send(ms::SelectAuto{c.code, c.name, 4});
        auto sent = h.out.take();
        EXPECT_EQ(h.model.selected_auto_index, 4);
        EXPECT_EQ(h.model.selected_step_index, 0);
        EXPECT_FALSE(h.model.selected_step);
        EXPECT_TRUE(h.model.changes.changed(MainScreen::REFRESH_STEPS));
        // With no match, the selection and its conversion are cleared and the root is told
        // nothing.
        if (c.expected < 0) {
            EXPECT_FALSE(h.model.selected_auto);
            EXPECT_FALSE(h.model.converted_auto);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        const AutoWrapper& want = autos[static_cast<std::size_t>(c.expected)];
        ASSERT_TRUE(h.model.selected_auto);
        EXPECT_EQ(h.model.selected_auto->auto_.device_code, want.auto_.device_code);
        ASSERT_TRUE(h.model.converted_auto);
        EXPECT_EQ(h.model.converted_auto->memory_info.memory_name, c.memory_name);
        // only keeps the sent messages of that one type; exactly one must announce the selected
        // auto.
        auto told = test::only<ms::out::SetSelectedAuto>(sent);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].selected, want);
    }
}

TEST_F(MainScreenUpdate, StepIsFoundByTheHashOfItsConvertedRecord) {
    h.send(ms::SelectStep{"1", 0, 0, 2});  // nothing converted yet: only the index moves
    EXPECT_EQ(h.model.selected_step_index, 2);
    EXPECT_FALSE(h.model.selected_step);

    h.send(ms::SelectAuto{"1", "Press &amp; line", 0});
    const auto& steps = h.model.converted_auto->measurements;
    ASSERT_FALSE(steps.empty());
    // A step is identified by the hash of its converted record, here the last one; the id "7" and
    // the value 42 are stored with it.
    const std::uint64_t hash = hash::calculate_hash(steps.back());
    h.send(ms::SelectStep{"7", hash, 42, 1});
    ASSERT_TRUE(h.model.selected_step);
    EXPECT_EQ(h.model.selected_step->first, steps.back());
    EXPECT_EQ(h.model.selected_step->second, 42);
    EXPECT_EQ(h.model.selected_step_id, "7");

    h.send(ms::SelectStep{"8", hash + 1, 43, 5});  // no such step: it stays, only the index moves
    EXPECT_EQ(h.model.selected_step_index, 5);
    EXPECT_EQ(h.model.selected_step_id, "7");
    EXPECT_EQ(h.model.selected_step->second, 42);
}

TEST_F(MainScreenUpdate, SearchNarrowsTheListAndKeepsTheSelection) {
    h.send(ms::SelectAuto{"2", "O&#x27;Brien", 1});
    const std::uint64_t hash = hash::calculate_hash(h.model.converted_auto->measurements.front());
    h.send(ms::SelectStep{"1", hash, 0, 0});
    h.out.take();

    h.send(ms::Search{"M-"});  // lower case on both sides: "m-4" matches too
    // Six of the seven: every device code except X-9.
    EXPECT_EQ(h.model.filtered_autos.size(), 6u);
    h.send(ms::Search{"x-9"});
    ASSERT_EQ(h.model.filtered_autos.size(), 1u);
    EXPECT_EQ(h.model.filtered_autos[0], autos[4]);
    h.send(ms::Search{"Press"});  // the auto test's own name is not searched
    EXPECT_TRUE(h.model.filtered_autos.empty());
    // The selected auto stays selected even though the search now hides it from the list.
    EXPECT_TRUE(h.model.selected_auto);
    EXPECT_TRUE(h.model.converted_auto);
    EXPECT_TRUE(h.model.selected_step);
    h.send(ms::Search{""});
    EXPECT_EQ(h.model.filtered_autos, autos);
    EXPECT_TRUE(h.out.take().empty()) << "a search tells the root nothing";
}

TEST_F(MainScreenUpdate, ExportGoesOutWithTheSelectedAutoTestAndBothFlags) {
    test::ScopedCapture log;
    h.send(ms::SelectAuto{"2", "O&#x27;Brien", 1});
    h.out.take();
    // All four flag combinations each send exactly one export request carrying the selected auto,
    // autos[1].
    for (bool verbose : {true, false}) {
        for (bool csv : {true, false}) {
            h.send(ms::CreateReport{verbose, csv});
            auto asked = test::only<ms::out::RequestExport>(h.out.take());
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].selected, autos[1]);
            EXPECT_EQ(asked[0].verbose, verbose);
            EXPECT_EQ(asked[0].csv, csv);
        }
    }
    // The info message names the auto by its unescaped name.
    EXPECT_EQ(log->messages(MAIN_SCREEN_TARGET, spdlog::level::info).front(),
              "Exporting auto: O'Brien");
    // An auto is selected, so no warning is shown.
    EXPECT_TRUE(h.effects.warning_box.texts().empty());
}

TEST_F(MainScreenUpdate, NewClientListDropsTheSelectionSoNoEarlierTestIsExported) {
    test::ScopedCapture log;
    h.send(ms::SelectAuto{"2", "O&#x27;Brien", 1});
    // ListsRefreshed clears both refresh marks, so the marks checked after SetAutos below come
    // from the new list alone.
    h.send(ms::ListsRefreshed{});
    EXPECT_FALSE(h.model.changes.changed(MainScreen::REFRESH_AUTOS));
    EXPECT_FALSE(h.model.changes.changed(MainScreen::REFRESH_STEPS));

    const std::vector<AutoWrapper> other = {named(base, "5", "Other client's", "Q-1")};
    // A new list drops the selected auto, its conversion and its step, sets both indices back to 0
    // and marks both lists for a refresh.
    h.send(ms::SetAutos{other});
    EXPECT_EQ(h.model.autos, other);
    EXPECT_EQ(h.model.filtered_autos, other);
    EXPECT_FALSE(h.model.selected_auto);
    EXPECT_FALSE(h.model.converted_auto);
    EXPECT_FALSE(h.model.selected_step);
    EXPECT_EQ(h.model.selected_auto_index, 0);
    EXPECT_EQ(h.model.selected_step_index, 0);
    EXPECT_TRUE(h.model.changes.changed(MainScreen::REFRESH_AUTOS));
    EXPECT_TRUE(h.model.changes.changed(MainScreen::REFRESH_STEPS));
    h.out.take();

    // With nothing selected, the report request sends nothing and instead shows the translated
    // warning and logs an error.
    h.send(ms::CreateReport{true, false});
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_EQ(h.effects.warning_box.texts(), std::vector<std::string>{"Select an auto test first"});
    EXPECT_EQ(log->messages(MAIN_SCREEN_TARGET, spdlog::level::err),
              std::vector<std::string>{"No auto selected"});
}

TEST_F(MainScreenUpdate, OutputToAGoneRootIsAProgrammingError) {
    // drop closes the outbox; SelectAuto with code "1" and the placeholder name matches auto 0 and
    // so has output to send, which throws ReceiverDropped.
    h.out.drop();
    EXPECT_THROW(h.send(ms::SelectAuto{"1", "Not specified", 0}), component::ReceiverDropped);
}

}  // namespace
}  // namespace tvk310_exporter::menus
