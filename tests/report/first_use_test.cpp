// Its own process: the two preference copies are created here at their first use, from the
// files that are already in the data folder.
#include <gtest/gtest.h>

#include "report/preferences.hpp"
#include "report/support.hpp"

namespace tvk310_exporter::report {
namespace {

TEST(PreferenceCopies, AreLoadedFromTheirFilesOnceAtFirstUse) {
    test::put(state::APP_DATA_DIR() / "config.toml",
              "contractor_contact_details = \"b\"\ncontractor_address = \"a\"\n");
    test::put(client_preferences_path(),
              "ClientPreferences(client:\"c\",client_representative:\"d\")");
    EXPECT_EQ(REPORT_PREFERENCES().get(), (ReportPreferences{"a", "b", std::nullopt}));
    EXPECT_EQ(CLIENT_PREFERENCES().get(), (ClientPreferences{"c", "d", std::nullopt}));
    // Later changes of the files are not noticed.
    test::put(state::APP_DATA_DIR() / "config.toml",
              "contractor_address = \"x\"\ncontractor_contact_details = \"y\"\n");
    EXPECT_EQ(REPORT_PREFERENCES().get(), (ReportPreferences{"a", "b", std::nullopt}));
}

}  // namespace
}  // namespace tvk310_exporter::report
