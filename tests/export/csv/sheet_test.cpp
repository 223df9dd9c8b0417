// The CSV sheet: its fixed record layout, the text cleaning, the labels, the path and the export's
// failures. Sheets are read back with Python's csv module.
#include <cerrno>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "convert/convert_support.hpp"
#include "export/csv/csv_test_kit.hpp"
#include "export/csv/sheet.hpp"

namespace tvk310_exporter::exports::csv {
namespace {

namespace fs = std::filesystem;

using test::Records;
using test::TempDir;

// Records counted from 0: the first block record, the header and the first step.
constexpr std::size_t MEMORY = 1, MACHINE = 14, ENVIRONMENT = 28, ENGINEERS = 44, HEADER = 51,
                      FIRST_STEP = 52;

void pin_sheet_texts() {
    tvk310_exporter::test::pin_translations({
        {"STEP_DETAILS", "Step details"},
        {"T_NAME", "Name"},
        {"T_VALUE", "Value"},
        {"MEMORY_CODE", "Memory code"},
        {"MACHINE_INFO", "Machine"},
        {"DEVICE_CODE", "Machine code"},
        {"T_ENVIRONMENT_TABLE", "Environment"},
        {"T_LIST_OF_ACCOUNTABLE_ENGINEERS", "Accountable engineers"},
        {"ID", "No."},
        {"MAIN_RES", "Main result"},
        // tr passes markup through as it is; the sheet cleans it.
        {"TEMPERATURE", "T<small>amb</small> &amp; &#x27;C&#x27;"},
        {"HUMIDITY", "Humidity, relative"},
        {"TN_S", "TN-S"},
        {"L_PE", "L<small>PE</small>"},
    });
}

convert::Measure measure(std::string name, std::string result, std::string unit = "") {
    convert::Measure m;
    m.name = std::move(name);
    m.result = std::move(result);
    m.unit = std::move(unit);
    return m;
}

convert::ConvertedAuto base_auto() {
    convert::ConvertedAuto c;
    c.memory_info.memory_code = "M1";
    c.memory_info.memory_name = "Hall, east";
    c.memory_info.step_count = 1;
    c.memory_info.counts = "0/1/0";
    c.memory_info.first_measurement_date = "01.02.2024";
    c.memory_info.created_by = "Ann";
    c.memory_info.standard = "EN 60204-1";
    c.machine_info = convert::MachineInfo{"P-7", "Press", "SN1",  "INV",  "info", "2019",
                                          "12",  "S1",    "Site", "Hall", "ACME"};
    c.environment_items = {
        {"MAINS_SYSTEM", "ENUM", "TN_S"}, {"U_NOM_PHASE_TO_EARTH_L_PE", "NUMBER", 230},
        {"FREQUENCY", "NUMBER", 50},      {"MAX_POWER", "NUMBER", "7"},
        {"CONNECTION", "BOOL", true},
    };
    convert::Measurement step;
    step.engineer = "Eve";
    step.number = "1.1";
    step.standard = "EN 60204-1";
    step.raw_name = "RPE";
    step.name = "R<small>PE</small>";
    step.position = {"Cabinet 1", "Panel A", "", "Point 4"};
    step.main_result = measure("R<small>PE</small>", "0.12", "&#x27;\\/Ω\\/");
    step.results = {measure("I<small>meas</small>", "10.1", "A")};
    step.limits = {{1, "R<small>max</small>", "0.3\\/Ω\\/", "", "", ""}};
    // Display names that no order list holds: the order comes from the keys.
    step.parameters = {{"Timer", "TIMER", "5 s", ""},
                       {"Connection", "CONN", "L<small>PE</small>", ""}};
    step.outcome = "Passed";
    step.measurement_timestamp = "01.02.2024 10:00:00";
    step.temperature = "21";
    step.humidity = "40";
    step.altitude = "300";
    step.description = "Bonding, \"main\"";
    step.remarks = "line one\nline two";
    c.measurements = {step};
    return c;
}

struct Sheet {
    std::string bytes;
    Records records;
};

Sheet sheet_of(const convert::ConvertedAuto& converted) {
    TempDir dir;
    CsvWriter writer(dir.path() / "sheet.csv", SHEET_FIELDS, platform::disk_files());
    auto written = write_csv_sheet(writer, converted);
    EXPECT_TRUE(written.has_value()) << written.error().message;
    return {test::read_bytes(dir.path() / "sheet.csv"),
            test::python_records(dir.path() / "sheet.csv")};
}

std::vector<std::string> row(std::vector<std::string> leading) {
    leading.resize(SHEET_FIELDS);
    return leading;
}

class CsvSheet : public ::testing::Test {
  protected:
    void SetUp() override { pin_sheet_texts(); }
};

TEST_F(CsvSheet, EveryRecordHas110FieldsInTheFixedBlockLayout) {
    const auto sheet = sheet_of(base_auto());
    ASSERT_EQ(sheet.records.size(), FIRST_STEP + 1);
    for (const auto& r : sheet.records) EXPECT_EQ(r.size(), SHEET_FIELDS);
    EXPECT_EQ(sheet.bytes.substr(0, 110), std::string(109, ',') + "\n");
    const std::vector<std::string> empty(SHEET_FIELDS);
    for (std::size_t separator : {0u, 13u, 27u, 43u, 50u})
        EXPECT_EQ(sheet.records[separator], empty) << separator;

    const auto& r = sheet.records;
    EXPECT_EQ(r[MEMORY], row({"Step details: ", ""}));
    EXPECT_EQ(r[MEMORY + 1], row({"Name: ", "Value: "}));
    EXPECT_EQ(r[MEMORY + 2], row({"Memory code: ", "M1"}));
    EXPECT_EQ(r[MEMORY + 3], row({"MEMORY_NAME: ", "Hall, east"}));
    EXPECT_EQ(r[MEMORY + 4], row({"QTY_OF_TEST_STEPS: ", "1"}));
    EXPECT_EQ(r[MEMORY + 5], row({"TODO_PASS_FAIL: ", "0/1/0"}));
    // Empty fields stay empty: no "-" as in the PDF.
    EXPECT_EQ(r[MEMORY + 7], row({"DATE_LAST_MEAS: ", ""}));
    EXPECT_EQ(r[MEMORY + 9], row({"CREATED_ON: ", ""}));
    EXPECT_EQ(r[MEMORY + 11], row({"STANDARD: ", "EN 60204-1"}));
    EXPECT_EQ(r[MACHINE], row({"Machine: ", ""}));
    EXPECT_EQ(r[MACHINE + 2], row({"Machine code: ", "P-7"}));
    EXPECT_EQ(r[MACHINE + 12], row({"MANUFACTURER: ", "ACME"}));
    EXPECT_EQ(r[ENVIRONMENT], row({"Environment: ", ""}));
    EXPECT_EQ(r[ENVIRONMENT + 1], row({"Name: ", "Value: "}));
    EXPECT_EQ(r[ENVIRONMENT + 2], row({"Mains system: ", "TN-S"}));  // the value's translation
    EXPECT_EQ(r[ENVIRONMENT + 3], row({"U_NOM_PHASE_TO_EARTH_L_PE: ", "230 V"}));
    EXPECT_EQ(r[ENVIRONMENT + 4], row({"Frequency: ", "50"}));  // listed without unit
    EXPECT_EQ(r[ENVIRONMENT + 5], row({"Max. power: ", "7 kW"}));
    EXPECT_EQ(r[ENVIRONMENT + 6], row({"CONNECTION: ", "true"}));  // not listed: as it is
    EXPECT_EQ(r[ENVIRONMENT + 7], empty);
    EXPECT_EQ(r[ENGINEERS], row({"Accountable engineers: ", ""}));
    EXPECT_EQ(r[ENGINEERS + 1], row({"Eve", ""}));
    EXPECT_EQ(r[ENGINEERS + 2], empty);

    std::vector<std::string> header(SHEET_FIELDS);
    header[0] = "No.: ", header[1] = "STANDARD: ", header[2] = "FUNCTION: ", header[3] = "STATUS: ";
    header[4] = "TIMESTAMP: ", header[5] = "POSITION: ", header[6] = "Main result: ",
    header[9] = "SUB_RESULTS: ";
    header[81] = "LIMITS: ", header[91] = "TEST_PARAMETERS: ", header[105] = "T amb & 'C': ";
    header[106] = "Humidity, relative: ", header[107] = "ALTITUDE: ",
    header[108] = "DESCRIPTION_TITLE: ";
    header[109] = "REMARKS: ";
    EXPECT_EQ(r[HEADER], header);

    std::vector<std::string> step(SHEET_FIELDS);
    step[0] = "1.1", step[1] = "EN 60204-1", step[2] = "R PE", step[3] = "Passed";
    step[4] = "01.02.2024 10:00:00", step[5] = "Cabinet 1, Panel A, Point 4";
    step[6] = "R PE", step[7] = "0.12", step[8] = "' Ω ";
    step[9] = "I meas", step[10] = "10.1", step[11] = "A";
    step[81] = "R max", step[82] = "0.3 Ω ";
    step[91] = "Connection", step[92] = "L PE", step[93] = "Timer", step[94] = "5 s";  // RPE order
    step[105] = "21", step[106] = "40", step[107] = "300";
    step[108] = "Bonding, \"main\"", step[109] = "line one\nline two";
    EXPECT_EQ(r[FIRST_STEP], step);
}

TEST_F(CsvSheet, BlocksAndColumnsAreCutAndFilledToTheirSize) {
    using Records = test::Records;
    struct Case {
        std::string name;
        std::function<void(convert::ConvertedAuto&)> change;
        std::function<void(const Records&)> check;
    };
    const std::vector<std::string> empty(SHEET_FIELDS);
    const std::vector<Case> cases = {
        {"no machine: 13 records, no values", [](auto& c) { c.machine_info.reset(); },
         [&](const Records& r) {
             EXPECT_EQ(r[MACHINE], row({"Machine: ", ""}));
             EXPECT_EQ(r[MACHINE + 1], row({"Name: ", "Value: "}));
             EXPECT_EQ(r[MACHINE + 2], row({"Machine code: ", ""}));
             for (std::size_t i = MACHINE + 3; i < MACHINE + 13; ++i) {
                 EXPECT_FALSE(r[i][0].empty()) << i;
                 EXPECT_EQ(r[i][1], "") << i;
             }
             EXPECT_EQ(r[MACHINE + 13], empty);
         }},
        {"20 environment items: the first 13, no filler",
         [](auto& c) {
             c.environment_items.clear();
             for (int i = 0; i < 20; ++i)
                 c.environment_items.push_back({fmt::format("ITEM_{}", i), "NUMBER", i});
         },
         [&](const Records& r) {
             for (int i = 0; i < 13; ++i)
                 EXPECT_EQ(r[ENVIRONMENT + 2 + i],
                           row({fmt::format("ITEM_{}: ", i), std::to_string(i)}));
             EXPECT_EQ(r[ENVIRONMENT + 15], empty);
             EXPECT_EQ(r[ENGINEERS], row({"Accountable engineers: ", ""}));
         }},
        {"no environment items: the two headings and 13 empty records",
         [](auto& c) { c.environment_items.clear(); },
         [&](const Records& r) {
             EXPECT_EQ(r[ENVIRONMENT + 1], row({"Name: ", "Value: "}));
             for (std::size_t i = ENVIRONMENT + 2; i < ENVIRONMENT + 15; ++i)
                 EXPECT_EQ(r[i], empty) << i;
             EXPECT_EQ(r[ENGINEERS], row({"Accountable engineers: ", ""}));
         }},
        {"no engineers: the title and 5 empty records",
         [](auto& c) { c.measurements[0].engineer.clear(); },
         [&](const Records& r) {
             EXPECT_EQ(r[ENGINEERS], row({"Accountable engineers: ", ""}));
             for (std::size_t i = ENGINEERS + 1; i < ENGINEERS + 6; ++i)
                 EXPECT_EQ(r[i], empty) << i;
             EXPECT_EQ(r[HEADER][0], "No.: ");
         }},
        {"7 engineers: the first 5 in sorted order",
         [](auto& c) {
             const auto step = c.measurements[0];
             c.measurements.clear();
             for (const char* name : {"Gus", "Bob", "Fay", "Ann", "Eve", "Dan", "Cid", "Bob"}) {
                 c.measurements.push_back(step);
                 c.measurements.back().engineer = name;
             }
         },
         [&](const Records& r) {
             const char* first[] = {"Ann", "Bob", "Cid", "Dan", "Eve"};
             for (int i = 0; i < 5; ++i) EXPECT_EQ(r[ENGINEERS + 1 + i], row({first[i], ""}));
             EXPECT_EQ(r[HEADER][0], "No.: ");
             EXPECT_EQ(r.size(), FIRST_STEP + 8);
         }},
        {"30 sub-results: the first 24, limits still at column 81",
         [](auto& c) {
             auto& results = c.measurements[0].results;
             results.clear();
             for (int i = 0; i < 30; ++i)
                 results.push_back(measure(fmt::format("S{}", i), std::to_string(i), "V"));
         },
         [&](const Records& r) {
             const auto& s = r[FIRST_STEP];
             EXPECT_EQ(s[6], "R PE");
             for (int k = 0; k < 24; ++k) {
                 EXPECT_EQ(s[9 + 3 * k], fmt::format("S{}", k));
                 EXPECT_EQ(s[10 + 3 * k], std::to_string(k));
                 EXPECT_EQ(s[11 + 3 * k], "V");
             }
             EXPECT_EQ(s[81], "R max");
         }},
        {"6 limits and 9 parameters: the first 5 and the first 7 after ordering",
         [](auto& c) {
             auto& step = c.measurements[0];
             step.limits.clear();
             for (int i = 0; i < 6; ++i)
                 step.limits.push_back({0, fmt::format("L{}", i), std::to_string(i), "", "", ""});
             step.parameters.clear();
             for (const char* name :
                  {"P1", "TIMER", "P2", "P3", "CURRENT", "P4", "P5", "MODE", "CONN"})
                 step.parameters.push_back({name, name, fmt::format("v_{}", name), ""});
         },
         [&](const Records& r) {
             const auto& s = r[FIRST_STEP];
             for (int k = 0; k < 5; ++k) EXPECT_EQ(s[81 + 2 * k], fmt::format("L{}", k));
             EXPECT_EQ(s[91], "CONN");
             const char* order[] = {"CONN", "MODE", "CURRENT", "TIMER", "P1", "P2", "P3"};
             for (int k = 0; k < 7; ++k) {
                 EXPECT_EQ(s[91 + 2 * k], order[k]);
                 EXPECT_EQ(s[92 + 2 * k], fmt::format("v_{}", order[k]));
             }
             EXPECT_EQ(s[105], "21");
         }},
        {"no outcome: the main result's value as status",
         [](auto& c) { c.measurements[0].outcome.clear(); },
         [&](const Records& r) { EXPECT_EQ(r[FIRST_STEP][3], "0.12"); }},
        {"positions: empty parts left out",
         [](auto& c) {
             c.measurements.push_back(c.measurements[0]);
             c.measurements[0].position = {"A", "", "C", "D"};
             c.measurements[1].position = {};
         },
         [&](const Records& r) {
             EXPECT_EQ(r[FIRST_STEP][5], "A, C, D");
             EXPECT_EQ(r[FIRST_STEP + 1][5], "");
         }},
        {"parameter values: as converted (translated there), cleaned without double quotes",
         [](auto& c) {
             c.measurements[0].parameters = {{"A", "", "say \"x\"", ""},
                                             {"B", "", "1,5 &amp; <small>2</small>", ""},
                                             {"C", "", "TN_S", ""}};
         },
         [&](const Records& r) {
             const auto& s = r[FIRST_STEP];
             EXPECT_EQ(s[92], "say x");
             EXPECT_EQ(s[94], "1,5 &  2");
             // A value that happens to be a key is not looked up a second time.
             EXPECT_EQ(s[96], "TN_S");
         }},
        {"a step with empty lists",
         [](auto& c) {
             auto& step = c.measurements[0];
             step.results.clear(), step.limits.clear(), step.parameters.clear();
             step.main_result = convert::Measure::empty_main();
         },
         [&](const Records& r) {
             const auto& s = r[FIRST_STEP];
             for (std::size_t col = 6; col < 105; ++col) EXPECT_EQ(s[col], "") << col;
             EXPECT_EQ(s[3], "Passed");
         }},
        {"no steps: the header is the last record", [](auto& c) { c.measurements.clear(); },
         [&](const Records& r) {
             EXPECT_EQ(r.size(), HEADER + 1);
             EXPECT_EQ(r[ENGINEERS + 1], empty);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto converted = base_auto();
        c.change(converted);
        const auto sheet = sheet_of(converted);
        ASSERT_GE(sheet.records.size(), HEADER + 1);
        for (const auto& r : sheet.records) ASSERT_EQ(r.size(), SHEET_FIELDS);
        c.check(sheet.records);
    }
}

TEST_F(CsvSheet, AQuotedFieldIsQuotedOnlyWhereNeeded) {
    const auto sheet = sheet_of(base_auto());
    EXPECT_NE(sheet.bytes.find("\nMEMORY_NAME: ,\"Hall, east\"," + std::string(107, ',') + "\n"),
              std::string::npos);
    EXPECT_NE(sheet.bytes.find(",\"Bonding, \"\"main\"\"\",\"line one\nline two\"\n"),
              std::string::npos);
    EXPECT_NE(sheet.bytes.find("\nMemory code: ,M1," + std::string(107, ',') + "\n"),
              std::string::npos);
}

TEST(CleanMarkup, ReplacesInItsOrderOnceEach) {
    struct Case {
        std::string text, clean;
    } cases[] = {
        {"plain", "plain"},
        {"&amp; &lt; &gt; &quot; &apos; &#x27;", "& < > \" ' '"},
        {"&amp;lt;", "<"},           // "&amp;" first, then "&lt;"
        {"&amp;amp;", "&"},          // "&amp;" twice
        {"&amp;amp;amp;", "&amp;"},  // and no more
        {"&amp;quot;", "\""},
        {"&amp;#x27;", "'"},
        {"U<small>nom</small>", "U nom"},
        {"&lt;small&gt;x&lt;/small&gt;", " x"},  // entities before tags
        {"<sm</small>all>", "<small>"},          // the opening tag before the closing one
        {"\\</small>/", " "},                    // the closing tag before backslash-slash
        {"&#x</small>27;", "'"},                 // the apostrophe last
        {"R\\/INS\\/ ramp", "R INS  ramp"},
        {"\\", "\\"},
        {"/", "/"},
        {"&#39; &nbsp; &AMP;", "&#39; &nbsp; &AMP;"},  // nothing else
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_markup(c.text), c.clean) << c.text;
}

TEST_F(CsvSheet, LabelsAndValueTranslations) {
    EXPECT_EQ(tr_csv("T_NAME"), "Name: ");
    EXPECT_EQ(tr_csv("t_name"), "Name: ");
    EXPECT_EQ(tr_csv("TEMPERATURE"), "T amb & 'C': ");
    EXPECT_EQ(tr_csv("no_such_key"), "NO_SUCH_KEY: ");
    EXPECT_EQ(tr_csv_value("L_PE"), "L PE");
    EXPECT_EQ(tr_csv_value("TN_S"), "TN-S");
    EXPECT_EQ(tr_csv_value("no such value"), std::nullopt);
}

TEST(CsvPath, TheExtensionBecomesCsv) {
    struct Case {
        fs::path chosen, written;
    } cases[] = {
        {"report", "report.csv"},
        {"a.txt", "a.csv"},
        {"x.csv", "x.csv"},
        {"report.pdf", "report.csv"},
        {"report.PDF", "report.csv"},
        {"a.pdf.pdf", "a.pdf.csv"},
        {"/data/v1.2/report", "/data/v1.2/report.csv"},
        {"/data/.hidden", "/data/.hidden.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(csv_path(c.chosen), c.written) << c.chosen;
}

}  // namespace
}  // namespace tvk310_exporter::exports::csv
