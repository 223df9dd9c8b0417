/*
 * Exports one auto test as a PDF report. export_pdf_file fixes the extension and calls export_pdf.
 * After a success it hands the file to the opener on a detached thread. export_pdf writes the JSON
 * dumps, loads the font family, converts the auto test, then fills the document through
 * build_document. It renders the document to bytes and writes them with the seams' files.
 * build_document pushes the page decorator, the first page and the info sections with page breaks
 * between them, then one boxed table per step.
 */
#include "export/pdf/export.hpp"

#include <cstdio>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "convert/convert.hpp"
#include "export/pdf/first_page.hpp"
#include "export/pdf/info_tables.hpp"
#include "export/pdf/page_decorator.hpp"
#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "export/pdf/step_tables.hpp"
#include "json/writer.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "platform/file_name.hpp"
#include "state/state.hpp"
#include "text/shown_name.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;

namespace {
constexpr auto& logger = log::of<log::target::PDF>;

// A dump that cannot be written is only logged; the caller never sees the failure.
void dump(platform::Files& files, std::string_view name, std::string_view content) {
    const auto target = state::APP_DATA_DIR() / name;
    if (auto written = files.write(target, content); !written)
        logger()->error("Failed to write {}: {}", name, written.error());
}

// The heading and its table sit in one framed box with 3 below it, separating it from the next
// section.
void push_section(Document& document, std::string_view key, TableLayout content) {
    LinearLayout section;
    section.push(section_heading(heading_paragraph(lang::tr(key))));
    section.push(std::move(content));
    document.push(
        padded(framed(boxed(std::move(section)), SECTION_LINE), Margins::trbl(0, 0, 3, 0)));
}

TableLayout framed_table(std::vector<std::size_t> weights) {
    TableLayout table(std::move(weights));
    table.set_cell_decorator(FRAME_DECORATOR);
    return table;
}
}  // namespace

void build_document(Document& document, const convert::ConvertedAuto& converted, bool verbose,
                    report::ReportForm form, ReportExtras extras) {
    document.set_title(std::string(REPORT_TITLE));
    document.set_page_decorator(std::make_unique<ReportPageDecorator>(
        ReportPageDecorator::create(form.client_code, form.client_name, form.report_number,
                                    form.order_number, std::move(extras.logo), extras.created)));

    // A first page that fails is logged and left out, but the page break below still follows, so
    // the sections start on a new page either way.
    if (auto page = first_page(std::move(form)))
        document.push(styled(boxed(std::move(*page)), Style{}.with_font_size(8)));
    else
        log::print_err("Failed to generate first page. {}", page.error().message);
    document.push(PageBreak{});

    push_section(document, "STEP_DETAILS",
                 details_table(convert::MemoryInfo::or_dash(converted.memory_info)));
    // The page break comes only with the machine section; without machine info, the memory and
    // environment sections may share a page.
    if (converted.machine_info) {
        push_section(document, "MACHINE_INFO",
                     machine_table(convert::MachineInfo::or_dash(*converted.machine_info)));
        document.push(PageBreak{});
    }
    push_section(document, "T_ENVIRONMENT_TABLE",
                 environment_table(convert::environment_items(converted)));
    // A single-column framed table gets one row per engineer, added by engineer_rows.
    TableLayout engineers = framed_table({1});
    add_table_rows(convert::accountable_engineers(converted), engineers, engineer_rows);
    push_section(document, "T_LIST_OF_ACCOUNTABLE_ENGINEERS", std::move(engineers));
    document.push(PageBreak{});

    std::vector<ReportMeasurement> steps;
    steps.reserve(converted.measurements.size());
    for (const auto& m : converted.measurements) steps.push_back(ReportMeasurement{m, verbose});
    // In the non-verbose layout, one shared header table is pushed above every step; with no steps
    // it is built from a default ReportMeasurement. The verbose layout pushes no shared header.
    if (!verbose) {
        TableLayout header = framed_table(step_column_weights(false));
        step_table_header(header, steps.empty() ? ReportMeasurement{} : steps.front());
        document.push(padded(boxed(std::move(header)), Margins::all(0)));
    }
    for (auto& step : steps) {
        TableLayout table = framed_table(step_column_weights(step.verbose));
        // Each step gets its own table, built from a one-element span, so every step is a separate
        // boxed element in the document.
        add_table_rows(std::span(&step, 1), table, step_rows);
        document.push(padded(boxed(std::move(table)), Margins::all(0)));
    }
}

std::expected<void, std::string> export_pdf(const std::filesystem::path& path,
                                            const models::autos::AutoWrapper& wrapper, bool verbose,
                                            report::ReportForm form, const PdfExportSeams& seams) {
    // auto.json is written before the fonts are loaded, so it is there even when the export fails
    // later.
    json::PrettyWriter writer;
    models::autos::write(writer, wrapper);
    dump(seams.files, "auto.json", writer.str());

    auto family = FontFamily::load(seams.fonts_dir, FONT_FAMILY);
    // A missing font family ends the export before conversion; only auto.json has been dumped by
    // then.
    if (!family) return std::unexpected(family.error().message);
    Document document(*family);
    // One instant serves both the page decorator's creation time and the rendered file's creation
    // date.
    const auto created = seams.clock.now();

    convert::ConvertedAuto converted = convert::convert_auto(wrapper);
    dump(seams.files, "data.json", convert::to_pretty_json(converted));
    converted.set_verbose(verbose);

    build_document(document, converted, verbose, std::move(form),
                   ReportExtras{created, seams.logo});
    auto bytes = document.render_to_bytes(created);
    if (!bytes) return std::unexpected(bytes.error().message);
    // The write's error text is returned as it stands.
    return seams.files.write(path, *bytes);
}

std::expected<void, std::string> export_pdf_file(const std::filesystem::path& path,
                                                 const models::autos::AutoWrapper& wrapper,
                                                 bool verbose, report::ReportForm form,
                                                 PdfExportSeams seams) {
    const std::filesystem::path target = platform::with_extension(path, PDF_EXTENSION);
    log::print_out("Exporting PDF into {}", target.string());
    // On any failure nothing is printed as exported and no thread is started.
    if (auto exported = export_pdf(target, wrapper, verbose, std::move(form), seams); !exported)
        return exported;
    log::print_out("Exported PDF into {}", target.string());
    // The thread owns what it uses: it may outlive the caller, and at exit the effects. Whether
    // the system had an application for the file shows nowhere else, so it is logged.
    std::thread([opener = std::move(seams.opener), box = std::move(seams.warning_box), target,
                 log = logger()] {
        // The opener and warning box are shared pointers moved into the lambda, and the logger is
        // copied, so nothing here refers to the caller's frame.
        if (auto opened = opener->open(target); opened)
            log->info("Opened {} with its default application", target.string());
        else {
            log->warn("Could not open {} with its default application: {}", target.string(),
                      opened.error());
            // The report is there all the same; the user must know where.
            box->show(lang::tr_filled("PDF_NOT_OPENED", text::shown_path(target)));
        }
    }).detach();
    // Success is returned as soon as the thread starts; whether the file opened never changes the
    // result.
    return {};
}

}  // namespace tvk310_exporter::exports::pdf
