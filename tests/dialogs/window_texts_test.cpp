// Every key that the three settings windows show has a text of its own in all four languages,
// read from the shipped databases.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"

namespace tvk310_exporter::lang {
namespace {

const std::vector<std::string> SHOWN_KEYS = {
    // the report settings window
    "REPORT_SETTINGS",
    "GENERAL_INFORMATION",
    "T_CLIENT_CODE",
    "T_CLIENT_NAME",
    "REPORT_NUMBER",
    "ORDER_NUMBER",
    "CLIENT_ADDRESS",
    "CONTRACTOR_ADDRESS",
    "DESCRIPTION_TITLE",
    "TYPE_OF_EQUIPMENT",
    "MACH",
    "SWITCH",
    "REASON_FOR_THE_TEST",
    "FIRST_INSPECTION",
    "SERVICE_REPAIR",
    "PERIODIC_TEST",
    "OTHER",
    "TEST_IN_ACCORDANCE_WITH",
    "USED_INSTRUMENTS",
    "T_MODEL",
    "SERIAL",
    "CLIENT_REPRESENTATIVE",
    "TEST_ENGINEER",
    "INSPECTION_AND_TEST_RESULTS",
    "START_OF_TESTING",
    "END_OF_TESTING",
    "DATE_OF_NEXT_INSPECTION",
    "TEST_RESULTS",
    "NO_FAULTS_FOUND",
    "FAULTS_FOUND",
    "NOTES",
    "SIGNATURE",
    "ATTACHMENTS",
    "T_LOCATION",
    "T_DATE",
    "CLIENT",
    "CLIENT_INFORMED_OF_RESULTS",
    "CLIENT_INFORMED_OF_STATE",
    "ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH",
    "FAULTY_EQUIPMENT_PROPERLY_NOTED",
    "T_CANCEL",
    "SAVE_TO_PDF",
    // the two preference windows and their boxes
    "CHANGE_LOGO",
    "CHOOSE_FILE",
    "CANCEL",
    "OK",
    "INVALID_FILE_TYPE",
    "EXPECTED_EXTENSION",
    "LOGO_TOO_MANY_PIXELS",
    "ERROR",
    "LOGO_NOT_SAVED",
    "REPORT_PREFERENCES_NOT_SAVED",
    "CLIENT_PREFERENCES_NOT_SAVED",
    "THEME_NOT_SAVED",
    "CLIENT_SETTINGS",
    "IMPORT",
    "EXPORT",
    "IMPORTED_FROM",
};

TEST(WindowTexts, EveryShownKeyHasATextInEveryLanguage) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(TVK_BINARY_DIR);  // where the databases are built
    for (Language language : {Language::ENG, Language::GER, Language::ITA, Language::CZE}) {
        set_language(language);
        for (const auto& key : SHOWN_KEYS) {
            const auto text = try_tr(key);
            ASSERT_TRUE(text.has_value()) << key << " in language " << static_cast<int>(language);
            EXPECT_FALSE(text->empty()) << key;
        }
    }
    set_language(Language::CZE);
    EXPECT_EQ(tr("MACH"), "Stroj");
    EXPECT_EQ(tr("SWITCH"), "Rozváděč");
    EXPECT_EQ(tr("t_cancel"), "Zrušit");  // keys are looked up without regard to case
    set_language(Language::GER);
    EXPECT_EQ(tr("SERIAL"), "Ser.-Nr.");
    EXPECT_EQ(tr("T_MODEL"), "Modell");
    set_language(Language::ENG);
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace tvk310_exporter::lang
