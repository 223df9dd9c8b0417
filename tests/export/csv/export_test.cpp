// export_csv end to end: a conversion fixture's sheet against the file worked out by hand, the
// path it writes, and the failures that leave an older sheet as it was.
#include <cerrno>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "convert/convert.hpp"
#include "convert/convert_support.hpp"
#include "export/csv/csv_test_kit.hpp"
#include "export/csv/sheet.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::exports::csv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const fs::path FIXTURES = TVK_FIXTURES_DIR;

// The conversion texts that the fixture's expected form was worked out with, and the labels
// that documentation.csv was typed in with.
void pin_texts() {
    tvk310_exporter::test::pin_translations({
        {"HEADER", "Section"},
        {"PASS", "Passed"},
        {"FAIL", "Failed"},
        {"NOT_JUDGED", "Not judged"},
        {"OK_RES", "OK"},
        {"NOT_OK_RES", "Not OK"},
        {"DOCUMENTATION", "Documentation"},
        {"INSTRUCTION_NAME", "Instruction"},
        {"STEP_DETAILS", "Step details"},
        {"T_NAME", "Name"},
        {"T_VALUE", "Value"},
        {"MEMORY_CODE", "Memory code"},
        {"QTY_OF_TEST_STEPS", "Qty. of test steps"},
        {"TODO_PASS_FAIL", "To do/<small>passed</small>/failed"},
        {"DATE_FIRST_MEAS", "Date of first measurement"},
        {"CREATED_BY", "Created by"},
        {"STANDARD", "Standard"},
        {"MACHINE_INFO", "Machine"},
        {"DEVICE_CODE", "Machine code"},
        {"T_ENVIRONMENT_TABLE", "Environment"},
        {"T_LIST_OF_ACCOUNTABLE_ENGINEERS", "Accountable engineers"},
        {"STATUS", "Status"},
        {"POSITION", "Position"},
        {"MAIN_RES", "Main result"},
        {"LIMITS", "Limits"},
        {"TEST_PARAMETERS", "Test parameters"},
        {"DESCRIPTION_TITLE", "Description, notes"},
        {"REMARKS", "Remarks"},
    });
}

models::autos::AutoWrapper documentation_auto() {
    auto wrapper = models::autos::read_auto_wrapper(
        test::read_bytes(FIXTURES / "convert" / "documentation.json"));
    EXPECT_TRUE(wrapper.has_value());
    return wrapper.value_or(models::autos::AutoWrapper{});
}

class CsvExport : public ::testing::Test {
  protected:
    void SetUp() override { pin_texts(); }
    TempDir dir;
};

TEST_F(CsvExport, TheFixturesSheetEqualsTheOneWorkedOutByHand) {
    const auto wrapper = documentation_auto();
    // The sheet was worked out from this converted form.
    ASSERT_EQ(convert::to_pretty_json(convert::convert_auto(wrapper)),
              test::read_bytes(FIXTURES / "convert" / "documentation.expected.json"));

    ASSERT_TRUE(export_csv(dir.path() / "report.pdf", wrapper, platform::disk_files()).has_value());
    EXPECT_FALSE(fs::exists(dir.path() / "report.pdf"));
    const auto written = dir.path() / "report.csv";
    EXPECT_EQ(test::read_bytes(written), test::read_bytes(FIXTURES / "csv" / "documentation.csv"));

    const auto records = test::python_records(written);
    ASSERT_EQ(records.size(), 56u);
    for (const auto& r : records) EXPECT_EQ(r.size(), SHEET_FIELDS);
    EXPECT_EQ(records[51][0], "ID: ");  // record 52
    EXPECT_EQ(records[52][0], "1");     // record 53
    EXPECT_EQ(records[53][0], "1.1.a");
}

TEST_F(CsvExport, ReplacesAnOlderSheetAndWritesOnlyTheCsvPath) {
    test::write_bytes(dir.path() / "report.csv", std::string(100000, 'o'));
    ASSERT_TRUE(export_csv(dir.path() / "report", documentation_auto(), platform::disk_files())
                    .has_value());
    EXPECT_EQ(test::read_bytes(dir.path() / "report.csv"),
              test::read_bytes(FIXTURES / "csv" / "documentation.csv"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(CsvExport, AFolderThatCannotBeWrittenGivesTheSystemsText) {
    auto exported = export_csv(dir.path() / "missing" / "report.csv", documentation_auto(),
                               platform::disk_files());
    ASSERT_FALSE(exported.has_value());
    EXPECT_TRUE(exported.error().message.ends_with(": " + std::generic_category().message(ENOENT)))
        << exported.error().message;
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST_F(CsvExport, AFullDiskLeavesTheOlderSheetWhole) {
    const auto target = dir.path() / "report.csv";
    const std::string older = "an older sheet\n";
    test::write_bytes(target, older);
    const auto wrapper = documentation_auto();
    const std::string message = test::with_file_size_limit(1024, [&] {
        auto exported = export_csv(target, wrapper, platform::disk_files());
        return exported ? std::string("exported") : exported.error().message;
    });
    EXPECT_TRUE(message.ends_with(": " + std::generic_category().message(EFBIG))) << message;
    EXPECT_EQ(test::read_bytes(target), older);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tvk310_exporter::exports::csv
