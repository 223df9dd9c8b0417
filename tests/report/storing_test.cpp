/*
 * Checks that storing report or client preferences sets the in-memory static, writes the file and
 * loads back equal. It also checks that a write failing under a zero file size limit keeps the old
 * file bytes, still sets the static, logs one error and raises one warning box. The fixture swaps
 * the platform message box handler for one that records each box instead of showing it, and
 * restores the previous handler afterwards. CleanState clears the data folder and stored form
 * around each test. The last tests check that the logo and config failures of one call share one
 * box, and that the box follows the user's language.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "platform/message_box.hpp"
#include "platform/warning_box.hpp"
#include "report/storing.hpp"
#include "report/support.hpp"
#include "support/capture_sink.hpp"
#include "support/file_size_limit.hpp"

namespace tvk310_exporter::report {
namespace {

using test::put;
using test::slurp;

// One recorded box, kept in the order shown, so tests can compare kind, title and text.
struct Box {
    platform::BoxKind kind;
    std::string title;
    std::string text;
};

// The client header's two storing steps, with the boxes recorded instead of shown.
class StoringPreferences : public test::CleanState {
  protected:
    // CleanState runs first so the folder is reset before any store; the handler is then installed
    // so every box raised by the test lands in boxes_.
    void SetUp() override {
        CleanState::SetUp();
        // The returned handler is kept so TearDown can put it back, leaving later tests with the
        // handler they started with.
        previous_ = platform::set_message_box_handler(
            [this](platform::BoxKind kind, const std::string& title, const std::string& text) {
                boxes_.push_back({kind, title, text});
            });
    }
    // The handler is restored before the folder is reset, the reverse of SetUp.
    void TearDown() override {
        platform::set_message_box_handler(previous_);
        CleanState::TearDown();
    }
    static std::filesystem::path report_file() { return state::APP_DATA_DIR() / "config.toml"; }
    // One box: which setting was not saved, over the system's reason.
    void expect_failure_box(::tvk310_exporter::test::ScopedCapture& log, const char* key) {
        // An ASSERT here returns only from this helper, so the test body still runs its own checks
        // afterwards.
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].kind, platform::BoxKind::Warning);
        EXPECT_EQ(boxes_[0].title, lang::tr("WARNING"));
        EXPECT_TRUE(boxes_[0].text.starts_with(lang::tr(key) + "\nCannot write "))
            << boxes_[0].text;
        // The reason text is whatever the system gave for exceeding the zero size limit, appended
        // after the file name.
        EXPECT_TRUE(boxes_[0].text.ends_with(": File too large")) << boxes_[0].text;
        // Both storing steps log under this one logger name, so the helper serves report and
        // client failures alike.
        auto errors = log->messages("tvk310_exporter::headers::client_header", spdlog::level::err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
    }

    std::vector<Box> boxes_;
    platform::BoxHandler previous_;
    // The warning box of the running application's effects.
    platform::MessageWarningBox box_{[] { return lang::tr("WARNING"); }};
    platform::DiskFiles files_;
};

// Round trip: the file bytes must equal the serializer's output exactly, and loading them must
// give back the same record.
TEST_F(StoringPreferences, ReportPreferencesGoToTheFileAndTheStatic) {
    const ReportPreferences prefs{"Street 1\nTown", "Eng.", "logo.jpg"};
    store_report_preferences(prefs, files_, box_);
    EXPECT_EQ(REPORT_PREFERENCES().get(), prefs);
    EXPECT_EQ(slurp(report_file()), report_preferences_toml(prefs));
    EXPECT_EQ(load_report_preferences(), prefs);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(StoringPreferences, ClientPreferencesGoToTheStaticAndTheFile) {
    const ClientPreferences prefs{"Client\nstreet", "Rep.", "a.cprefs"};
    store_client_preferences(prefs, files_, box_);
    EXPECT_EQ(CLIENT_PREFERENCES().get(), prefs);
    EXPECT_EQ(slurp(client_preferences_path()), client_preferences_ron(prefs));
    EXPECT_EQ(load_client_preferences(client_preferences_path()), prefs);
    EXPECT_TRUE(boxes_.empty());
}

// After the failure the session keeps the new preferences while the disk still holds the old text.
TEST_F(StoringPreferences, AFailedReportWriteShowsTheBoxKeepsTheOldFileAndTheNewStatic) {
    ::tvk310_exporter::test::ScopedCapture log;
    const std::string old_text = report_preferences_toml({"old", "old", std::nullopt});
    put(report_file(), old_text);
    const ReportPreferences prefs{"new", "new", std::nullopt};
    {
        ::tvk310_exporter::test::FileSizeLimit limit(0);
        store_report_preferences(prefs, files_, box_);
    }
    expect_failure_box(log, "REPORT_PREFERENCES_NOT_SAVED");
    EXPECT_EQ(slurp(report_file()), old_text);
    EXPECT_EQ(REPORT_PREFERENCES().get(), prefs);
}

TEST_F(StoringPreferences, AFailedClientWriteShowsTheBoxKeepsTheOldFileAndTheNewStatic) {
    ::tvk310_exporter::test::ScopedCapture log;
    const std::string old_text = client_preferences_ron({"old", "old", std::nullopt});
    put(client_preferences_path(), old_text);
    const ClientPreferences prefs{"new", "new", std::nullopt};
    {
        ::tvk310_exporter::test::FileSizeLimit limit(0);
        store_client_preferences(prefs, files_, box_);
    }
    expect_failure_box(log, "CLIENT_PREFERENCES_NOT_SAVED");
    EXPECT_EQ(slurp(client_preferences_path()), old_text);
    EXPECT_EQ(CLIENT_PREFERENCES().get(), prefs);
}

// The logo of the same OK that could not be stored: said in the one box of that OK, above a
// failure of "config.toml" when both fail, and in the user's language.
TEST_F(StoringPreferences, OneOkRaisesOneBoxWhateverFailed) {
    const ReportPreferences prefs{"new", "new", std::nullopt};
    const std::string logo = "Cannot write \"logo.jpg\": No space left on device";
    // Each case says whether the logo was stored, whether config.toml fails, and which box
    // beginnings are expected.
    struct Case {
        const char* what;
        std::optional<std::string> logo_not_stored;
        bool toml_fails;
        std::vector<std::string> starts;  // the boxes' beginnings
    };
    const std::string logo_line = lang::tr("LOGO_NOT_SAVED") + "\n" + logo;
    const std::string toml_line = lang::tr("REPORT_PREFERENCES_NOT_SAVED") + "\nCannot write ";
    // Trace of "neither": one box whose text is the logo line, a blank line, then the config line;
    // "both stored" expects no box at all.
    const std::vector<Case> cases = {
        {"both stored", std::nullopt, false, {}},
        {"the logo not stored", logo, false, {logo_line}},
        {"config.toml not written", std::nullopt, true, {toml_line}},
        {"neither", logo, true, {logo_line + "\n\n" + toml_line}},
    };
    for (const auto& c : cases) {
        boxes_.clear();
        // The limit object is scoped to this branch, so it is gone before the boxes are inspected.
        if (c.toml_fails) {
            ::tvk310_exporter::test::FileSizeLimit limit(0);
            store_report_preferences(prefs, files_, box_, c.logo_not_stored);
        } else {
            store_report_preferences(prefs, files_, box_, c.logo_not_stored);
        }
        std::vector<std::string> shown;
        for (const auto& box : boxes_) shown.push_back(box.text);
        ASSERT_EQ(shown.size(), c.starts.size()) << c.what;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].starts_with(c.starts[i])) << c.what << ": " << shown[i];
        // With only the logo failing, the box text must be exactly the logo line, with nothing
        // appended after it.
        if (c.logo_not_stored && !c.toml_fails) {
            EXPECT_EQ(shown.at(0), logo_line) << c.what;
        }
        // Whatever failed, the static holds the new preferences.
        EXPECT_EQ(REPORT_PREFERENCES().get(), prefs) << c.what;
    }
}

TEST_F(StoringPreferences, TheBoxSaysWhichSettingInTheUsersLanguage) {
    lang::set_language(lang::Language::GER);
    {
        ::tvk310_exporter::test::FileSizeLimit limit(0);
        store_client_preferences({"new", "new", std::nullopt}, files_, box_);
    }
    // English is restored before any ASSERT can end the test, so later tests never run in German.
    lang::set_language(lang::Language::ENG);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "Warnung");
    // The sentence German, the system's reason as it came.
    EXPECT_TRUE(boxes_[0].text.starts_with(
        "Die Kundeneinstellungen wurden nicht gespeichert und gehen beim Beenden des Programms "
        "verloren.\nCannot write "))
        << boxes_[0].text;
}

}  // namespace
}  // namespace tvk310_exporter::report
