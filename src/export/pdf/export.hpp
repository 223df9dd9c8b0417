#pragma once
// The PDF inspection test report of one auto test: the entry the save dialog's handler calls,
// the export steps, and the assembly of the document.
//
// The report is built in memory, rendered in one pass and written whole through the seams' files,
// so a failed export leaves the chosen file as it was. Before that, the exported auto test and
// its conversion are dumped as "auto.json" and "data.json" into the data folder ("data.json"
// before the verbose flag is set, so it always reads "verbose": false); a dump that cannot be
// written is logged and the export goes on.
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "convert/converted.hpp"
#include "export/pdf/layout/document.hpp"
#include "export/pdf/layout/fonts.hpp"
#include "models/autos.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/opener.hpp"
#include "platform/program_dir.hpp"
#include "platform/warning_box.hpp"
#include "report/form.hpp"

namespace tvk310_exporter::exports::pdf {

inline constexpr std::string_view REPORT_TITLE = "TVK-310 Report";
inline constexpr std::string_view FONT_FAMILY = "LiterationSans";
inline constexpr std::string_view PDF_EXTENSION = ".pdf";

// What an export takes from outside besides its records.
struct PdfExportSeams {
    // The instant of the export: the pages' creation time and the file's creation date.
    platform::Clock& clock;
    // Opens the finished file (export_pdf_file only), on a thread of its own, which shares it.
    std::shared_ptr<platform::Opener> opener;
    // Where that thread tells that no application opened the file; shared the same way.
    std::shared_ptr<platform::WarningBox> warning_box;
    // The report logo as load_logo gives it (256 x 256 RGB); none: "Logo failed to load!".
    std::optional<layout::RgbImage> logo;
    // The report font family's folder: "resources/fonts" in the working folder when it holds
    // the four faces, else beside the program.
    std::filesystem::path fonts_dir = platform::find_beside_program(
        "resources/fonts",
        [](const std::filesystem::path& dir) { return layout::holds_family(dir, FONT_FAMILY); });
    // Where the report and the two dumps are written; the fonts are read from the disk.
    platform::Files& files;
};

// What the page decorator needs besides the form.
struct ReportExtras {
    std::chrono::system_clock::time_point created;
    std::optional<layout::RgbImage> logo;
};

// `path` with ".pdf" appended unless it already ends with exactly ".pdf"; prints "Exporting PDF
// into <path>", exports, prints "Exported PDF into <path>" and has the file opened by
// `seams.opener` from a detached thread; a file that cannot be opened raises `seams.warning_box`
// naming it (PDF_NOT_OPENED), the file stays. An error comes back as it is
// and nothing is opened.
std::expected<void, std::string> export_pdf_file(const std::filesystem::path& path,
                                                 const models::autos::AutoWrapper& wrapper,
                                                 bool verbose, report::ReportForm form,
                                                 PdfExportSeams seams);

// Dumps, loads the fonts, converts, builds and writes the report at `path` as it is. The error
// is the system's or the layout's text, or "Failed to load font family".
std::expected<void, std::string> export_pdf(const std::filesystem::path& path,
                                            const models::autos::AutoWrapper& wrapper, bool verbose,
                                            report::ReportForm form, const PdfExportSeams& seams);

// Fills `document`: title, page decorator, the first page (left out with a line on the standard
// error stream when it cannot be built), then the memory, machine (when there is one),
// environment and engineers sections and one table per step.
void build_document(layout::Document& document, const convert::ConvertedAuto& converted,
                    bool verbose, report::ReportForm form, ReportExtras extras);

}  // namespace tvk310_exporter::exports::pdf
