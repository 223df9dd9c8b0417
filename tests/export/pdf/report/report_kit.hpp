/*
 * Provides the helpers that the report tests share: conversion fixtures read from JSON, English
 * texts pinned for the report's keys, a synthetic logo, the plain text of paragraphs and rows, and
 * the PDF export's seams wired to a fixed clock and a recording opener. pin_report_texts has to
 * run before any report text is looked up, as the parts fixture's SetUp does. Every call to seams
 * hands out the same clock and the same process-wide opener, so the opener's record grows across
 * all tests in one process. Tests that count opened files therefore compare against counts they
 * read first or wait for with wait_for.
 */
#pragma once
// Shared by the report tests: the fixtures, pinned report texts, a synthetic logo, the text of
// a paragraph, and the export's seams with recorders.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "convert/convert_support.hpp"
#include "export/pdf/custom_paragraph.hpp"
#include "export/pdf/export.hpp"
#include "export/pdf/report_cell.hpp"
#include "lang/lookup.hpp"
#include "models/autos.hpp"
#include "pdf_tools.hpp"
#include "support/effects.hpp"

namespace tvk310_exporter::exports::pdf::test {

namespace fs = std::filesystem;
using tvk310_exporter::test::FixedClock;
using tvk310_exporter::test::RecordingOpener;

inline models::autos::AutoWrapper fixture(const std::string& name) {
    // A missing file isn't reported here: it reads as empty text, and only a failed
    // read_auto_wrapper throws, naming the fixture.
    std::ifstream in(fs::path(TVK_FIXTURES_DIR) / "convert" / (name + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto wrapper = models::autos::read_auto_wrapper(text.str());
    if (!wrapper) throw std::runtime_error("fixture " + name + " does not read");
    return *wrapper;
}

// English texts of the report's keys, on top of the conversion tests' pinned set. MACH, SWITCH,
// T_MODEL and SERIAL are pinned too: the key tables have no text for them yet.
inline void pin_report_texts() {
    tvk310_exporter::test::pin_translations({
        {"REPORT_NUMBER", "Report number"},
        {"T_CLIENT_CODE", "Client code"},
        {"T_CLIENT_NAME", "Client name"},
        {"ORDER_NUMBER", "Order number"},
        {"REPORT_CREATION_DATE_TIME", "Report created"},
        {"PAGE", "Page"},
        {"INSPECTION_TEST_REPORT", "Inspection test report"},
        {"GENERAL_INFORMATION", "General information"},
        {"CLIENT_ADDRESS", "Client address"},
        {"CONTRACTOR_ADDRESS", "Contractor address"},
        {"CLIENT_REPRESENTATIVE", "Client representative"},
        {"TEST_ENGINEER", "Test engineer"},
        {"DESCRIPTION_TITLE", "Description"},
        {"TYPE_OF_EQUIPMENT", "Type of equipment"},
        {"MACH", "Machine"},
        {"SWITCH", "Switchgear"},
        {"REASON_FOR_THE_TEST", "Reason for the test"},
        {"FIRST_INSPECTION", "First inspection"},
        {"SERVICE_REPAIR", "Service, repair"},
        {"PERIODIC_TEST", "Periodic test"},
        {"OTHER", "Other"},
        {"TEST_IN_ACCORDANCE_WITH", "Test in accordance with"},
        {"START_OF_TESTING", "Start of testing"},
        {"END_OF_TESTING", "End of testing"},
        {"USED_INSTRUMENTS", "Used instruments"},
        {"T_MODEL", "Model"},
        {"SERIAL", "Serial"},
        {"INSPECTION_AND_TEST_RESULTS", "Inspection and test results"},
        {"DATE_OF_NEXT_INSPECTION", "Next inspection"},
        {"TEST_RESULTS", "Test results"},
        {"NO_FAULTS_FOUND", "No faults found"},
        {"FAULTS_FOUND", "Faults found"},
        {"NOTES", "Notes"},
        {"SIGNATURE", "Signature"},
        {"ATTACHMENTS", "Attachments"},
        {"CLIENT", "Client"},
        {"CLIENT_INFORMED_OF_RESULTS", "Informed of the results"},
        {"CLIENT_INFORMED_OF_STATE", "Informed of the state"},
        {"ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH", "Tested as the standards say"},
        {"FAULTY_EQUIPMENT_PROPERLY_NOTED", "Faults noted"},
        {"T_LOCATION", "Location"},
        {"T_DATE", "Date"},
        {"STAMP", "Stamp"},
        {"STEP_DETAILS", "Memory information"},
        {"MACHINE_INFO", "Machine information"},
        {"T_ENVIRONMENT_TABLE", "Environment"},
        {"T_LIST_OF_ACCOUNTABLE_ENGINEERS", "Accountable engineers"},
        {"T_NAME", "Name"},
        {"T_VALUE", "Value"},
        {"MEMORY_CODE", "Memory code"},
        {"DEVICE_CODE", "Machine code"},
        {"FUNCTION_NAME", "Function"},
        {"POSITION_TITLE", "Position"},
        {"OUTCOME", "Outcome"},
        {"T_DATETIME", "Time"},
        {"MAIN_RES", "Main result"},
        {"SUB_RESULTS", "Sub-results"},
        {"LIMITS", "Limits"},
        {"TEST_PARAMETERS", "Test parameters"},
        {"ENVIRONMENTAL_CHANGES", "Environment changes"},
        {"ENVIRONMENT_CONDITIONS", "Environment conditions"},
        {"HUMIDITY", "Humidity"},
        {"ALTITUDE", "Altitude"},
        {"REMARKS", "Remarks"},
        {"APOS_KEY", "Tom&#x27;s &amp;lt;box&amp;gt;"},
        // The texts of the conversion fixtures' expected records.
        {"HEADER", "Section"},
        {"PASS", "Passed"},
        {"FAIL", "Failed"},
        {"NOT_JUDGED", "Not judged"},
        {"RPE", "R<small>PE</small>"},
        {"L_PE", "L-PE"},
    });
}

// 256 x 256: left half red, right half blue.
inline layout::RgbImage synthetic_logo() {
    // Three bytes per pixel in rows. Green stays 0 from the vector's zero fill.
    layout::RgbImage image{256, 256, std::vector<std::uint8_t>(256 * 256 * 3)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The pixel at (x, y) starts at byte (y × 256 + x) × 3, so (1, 0) starts at byte 3. y
            // is widened first so the product is computed as size_t.
            auto* p = &image.rgb[(static_cast<std::size_t>(y) * 256 + x) * 3];
            p[0] = x < 128 ? 200 : 0;
            p[2] = x < 128 ? 0 : 200;
        }
    return image;
}

// 14:05:09 on 7 March 2024, UTC.
inline constexpr std::int64_t EXPORT_SECONDS = 1709820309;

inline std::string paragraph_text(const CustomParagraph& p) {
    std::string out;
    // Run texts are joined with no separator, so markup split into runs reads as one word:
    // 'R<small>PE</small>' gives 'RPE'.
    for (const auto& run : p.text()) out += run.text;
    return out;
}

inline std::vector<std::string> row_texts(const ReportRow& row) {
    std::vector<std::string> out;
    for (const auto& cell : row) out.push_back(paragraph_text(cell.paragraph));
    return out;
}

// An opener that also tells on which thread it was asked. Lives as long as the process, since
// the export's thread may still be returning from it when a test ends.
class ThreadRecordingOpener : public platform::Opener {
  public:
    std::expected<void, std::string> open(const fs::path& file) override {
        // Records the path and the calling thread under the lock, and always reports success.
        std::lock_guard lock(mutex_);
        opened_.emplace_back(file, std::this_thread::get_id());
        return {};
    }
    std::vector<std::pair<fs::path, std::thread::id>> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    // Waits up to 5 s for `count` calls.
    bool wait_for(std::size_t count) const {
        // 500 polls 10 ms apart give the 5 s limit.
        for (int i = 0; i < 500; ++i) {
            if (opened().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    // Mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::pair<fs::path, std::thread::id>> opened_;
};

inline ThreadRecordingOpener& process_opener() {
    // Allocated once and never deleted, so no static destructor can run while an export thread is
    // still inside open at exit.
    static auto* opener = new ThreadRecordingOpener();
    return *opener;
}

inline FixedClock& export_clock() {
    // The lambda sets the time once, and every export built by seams shares this clock.
    static FixedClock clock = [] {
        FixedClock c;
        c.set_seconds(EXPORT_SECONDS);
        return c;
    }();
    return clock;
}

// The opener uses the aliasing constructor with an empty owner, so no shared_ptr ever deletes the
// process-wide opener. Passing logo=false gives no image, which the decorator test shows leads to
// the failure text and one error log.
inline PdfExportSeams seams(bool logo = true) {
    return PdfExportSeams{
        .clock = export_clock(),
        .opener = std::shared_ptr<platform::Opener>(std::shared_ptr<void>(), &process_opener()),
        .warning_box =
            std::make_shared<platform::MessageWarningBox>([] { return lang::tr("WARNING"); }),
        .logo = logo ? std::optional(synthetic_logo()) : std::nullopt,
        .fonts_dir = fs::path(TVK_BINARY_DIR) / "resources/fonts",
        .files = platform::disk_files()};
}

}  // namespace tvk310_exporter::exports::pdf::test
