/*
 * Builds the report's first page from the form. It starts with a centred title, then three framed
 * blocks: general information, inspection results and signatures. Each block is a vertical stack
 * of tables whose border style comes from Lines. Row failures that Rows records do not stop
 * construction: the whole page is assembled first, and the first recorded error is returned at the
 * end instead of the page. Rows pushed with push_row_or_throw go through that function instead of
 * being recorded.
 */
#include "export/pdf/first_page.hpp"

#include <string>
#include <vector>

#include "export/pdf/paragraphs.hpp"
#include "export/pdf/report_text.hpp"
#include "lang/lookup.hpp"

namespace tvk310_exporter::exports::pdf {

using namespace layout;

namespace {
// None draws no lines, Box only the outer border, Grid the outer border and the lines between
// cells.
enum class Lines { None, Box, Grid };

TableLayout table(std::vector<std::size_t> weights, Lines lines) {
    TableLayout t(std::move(weights));
    t.set_cell_decorator(
        {.inner = lines == Lines::Grid, .outer = lines != Lines::None, .continuation = false});
    return t;
}

// Every cell content built here gets a margin of 1 on each side.
ElementPtr pad1(CustomParagraph paragraph) {
    return padded(boxed(std::move(paragraph)), Margins::all(1));
}

ElementPtr section_label(std::string_view key) { return pad1(heading_paragraph(lang::tr(key))); }
// field_label translates through tr_pdf, while section_label and bare_field_label use lang::tr
// directly.
ElementPtr field_label(std::string_view key) { return pad1(bold_text_paragraph(tr_pdf(key))); }
ElementPtr bare_field_label(std::string_view key) {
    return pad1(bold_text_paragraph(lang::tr(key)));
}
// Longer text is cut at `lines` lines, and unused lines are filled: value(form.notes, 3) is always
// three lines high, even when the notes are empty.
ElementPtr value(std::string_view text, std::uint64_t lines = 1) {
    return pad1(CustomParagraph::create(text).with_max_lines(lines));
}
// An empty one-line filled paragraph, used to take one line's height in a cell.
ElementPtr blank() { return pad1(CustomParagraph::create("")); }
ElementPtr checkbox(std::string_view key, bool flag) { return checkbox_row(lang::tr(key), flag); }

LinearLayout stack(ElementPtr a, ElementPtr b) {
    LinearLayout s;
    s.push(std::move(a));
    s.push(std::move(b));
    return s;
}

// Adds rows and keeps the first failure, which ends the page.
class Rows {
  public:
    // Later rows are still pushed after a failure, but status_ keeps only the first error, because
    // it is replaced only while it still holds success.
    void add(TableLayout& t, std::vector<ElementPtr> row) {
        if (auto pushed = t.push_row(std::move(row)); !pushed && status_)
            status_ = std::unexpected(pushed.error());
    }
    const std::expected<void, Error>& status() const { return status_; }

  private:
    std::expected<void, Error> status_;
};

// First page blocks: framed with SECTION_LINE; block A gets no top margin, B and C get 3.
ElementPtr block(LinearLayout content, double top) {
    return padded(framed(boxed(std::move(content)), SECTION_LINE), Margins::trbl(top, 0, 0, 0));
}
}  // namespace

ElementPtr checkbox_row(std::string_view label, bool checked) {
    TableLayout t = table({1, 7}, Lines::None);
    // The label has no line limit, so a long label wraps over as many lines as it needs next to
    // its box.
    push_row_or_throw(t, elements(CustomParagraph::create(checked ? TICKED_BOX : EMPTY_BOX),
                                  CustomParagraph::create(label).unlimited_lines()));
    return padded(boxed(std::move(t)), Margins::trbl(0, 1, 0, 1));
}

TableLayout device_table(const std::optional<report::Instrument>& entry) {
    // An absent instrument gives empty model and serial values, so its table still shows both
    // labels.
    const std::string model = entry ? entry->model : std::string();
    const std::string serial = entry ? entry->serial_number : std::string();
    TableLayout t = table({1, 2}, Lines::None);
    push_row_or_throw(t, elements(field_label("T_MODEL"), value(model)));
    push_row_or_throw(t, elements(field_label("SERIAL"), value(serial)));
    return t;
}

LinearLayout signature_block(std::string_view heading_key, std::string_view text1, bool flag1,
                             std::string_view text2, bool flag2, std::string_view location,
                             std::string_view date) {
    const bool client = heading_key == "CLIENT";
    // The client block always shows signature lines; the engineer block prints location and date,
    // or a line where either is empty.
    const auto or_line = [&](std::string_view text) {
        return std::string(client || text.empty() ? SIGNATURE_LINE : text);
    };
    LinearLayout out;
    out.push(field_label(heading_key));
    out.push(checkbox_row(text1, flag1));
    out.push(checkbox_row(text2, flag2));

    // Only the location row gets 10 of space above it; the rows below keep margins of 1.
    const Margins first_row = Margins::trbl(10, 1, 1, 1);
    TableLayout signatures = table({5, 10}, Lines::None);
    push_row_or_throw(
        signatures,
        elements(padded(boxed(CustomParagraph::create(tr_pdf("T_LOCATION"))), first_row),
                 padded(boxed(CustomParagraph::create(or_line(location))), first_row)));
    push_row_or_throw(signatures, elements(pad1(CustomParagraph::create(tr_pdf("T_DATE"))),
                                           pad1(CustomParagraph::create(or_line(date)))));
    TableLayout stamp = table({2, 1}, Lines::None);
    // The stamp cell puts a signature line beside the STAMP label, with weights 2 to 1.
    push_row_or_throw(stamp, elements(padded(boxed(CustomParagraph::create(SIGNATURE_LINE)),
                                             Margins::trbl(0, 0, 0, 1)),
                                      CustomParagraph::create(lang::tr("STAMP"))));
    push_row_or_throw(
        signatures, elements(pad1(CustomParagraph::create(tr_pdf("SIGNATURE"))), std::move(stamp)));
    out.push(std::move(signatures));
    return out;
}

std::expected<LinearLayout, Error> first_page(report::ReportForm form) {
    Rows rows;
    LinearLayout page;
    // The title's only style is 12 pt bold, and it is centred over the page width.
    page.push(CustomParagraph::create(StyledString{lang::tr("INSPECTION_TEST_REPORT"),
                                                   Style{}.with_font_size(12).with_bold()})
                  .aligned(Alignment::Center));

    // Block A: general information.
    LinearLayout a;
    TableLayout a1 = table({1, 1}, Lines::Box);
    rows.add(a1, elements(section_label("GENERAL_INFORMATION"), blank()));
    TableLayout a2 = table({1, 1}, Lines::Grid);
    rows.add(a2,
             elements(stack(field_label("CLIENT_ADDRESS"), value(form.client, 3)),
                      stack(field_label("CONTRACTOR_ADDRESS"), value(form.contractor_address, 3))));
    TableLayout a3 = table({1, 1}, Lines::Grid);
    rows.add(
        a3,
        elements(stack(field_label("CLIENT_REPRESENTATIVE"), value(form.client_representative, 3)),
                 stack(field_label("TEST_ENGINEER"), value(form.contractor_contact_details, 3))));
    TableLayout a4 = table({1}, Lines::Grid);
    rows.add(a4, elements(stack(field_label("DESCRIPTION_TITLE"), value(form.description, 3))));

    TableLayout kinds = table({1}, Lines::None);
    rows.add(kinds, elements(field_label("TYPE_OF_EQUIPMENT")));
    // type_of_equipment is read by position: 0 is MACH and 1 is SWITCH; reason_for_the_test uses 0
    // to 3 in the order below.
    rows.add(kinds, elements(checkbox("MACH", form.type_of_equipment[0])));
    rows.add(kinds, elements(checkbox("SWITCH", form.type_of_equipment[1])));
    TableLayout reasons = table({1, 1}, Lines::None);
    const auto& reason = form.reason_for_the_test;
    rows.add(reasons, elements(field_label("REASON_FOR_THE_TEST"), blank()));
    rows.add(reasons, elements(checkbox("FIRST_INSPECTION", reason[0]),
                               checkbox("SERVICE_REPAIR", reason[1])));
    rows.add(reasons, elements(checkbox("PERIODIC_TEST", reason[2]), checkbox("OTHER", reason[3])));
    TableLayout a5 = table({1, 1}, Lines::Grid);
    rows.add(a5, elements(std::move(kinds), std::move(reasons)));

    TableLayout standards = table({1}, Lines::None);
    rows.add(standards, elements(field_label("TEST_IN_ACCORDANCE_WITH")));
    // One checkbox row per listed standard; with none, only the label row is shown.
    for (const auto& entry : form.test_in_accordance_with)
        rows.add(standards, elements(checkbox_row(entry.standard, entry.checked)));
    TableLayout dates = table({1, 2}, Lines::None);
    rows.add(dates, elements(field_label("START_OF_TESTING"), value(form.start_of_testing)));
    rows.add(dates, elements(field_label("END_OF_TESTING"), value(form.end_of_testing)));
    TableLayout a6 = table({1, 1}, Lines::Grid);
    rows.add(a6, elements(std::move(standards), std::move(dates)));

    TableLayout a7 = table({1}, Lines::Box);
    // This row goes through push_row_or_throw instead of Rows, so a failure here is not recorded
    // in the status checked at the end.
    push_row_or_throw(a7, elements(bare_field_label("USED_INSTRUMENTS")));
    TableLayout a8 = table({1, 1, 1}, Lines::Grid);
    const auto& instruments = form.used_instruments;
    // Exactly three instrument slots are read, each shown even when empty.
    rows.add(a8, elements(device_table(instruments[0]), device_table(instruments[1]),
                          device_table(instruments[2])));
    // The tables are moved into the block in this fixed order; the addresses refer to the locals
    // above.
    for (auto* t : {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8}) a.push(std::move(*t));
    page.push(block(std::move(a), 0));

    // Block B: inspection and test results.
    LinearLayout b;
    TableLayout b1 = table({1}, Lines::Box);
    rows.add(b1, elements(section_label("INSPECTION_AND_TEST_RESULTS")));
    TableLayout b2 = table({1}, Lines::Box);
    // The date value is a second run in the same one-line paragraph, in 8 pt after the bold label.
    auto next = bold_text_paragraph(tr_pdf("DATE_OF_NEXT_INSPECTION"));
    next.push_styled(form.date_of_next_inspection, Style{}.with_font_size(8));
    rows.add(b2, elements(pad1(std::move(next))));
    TableLayout b3 = table({1, 1, 1}, Lines::Box);
    rows.add(b3, elements(field_label("TEST_RESULTS"), checkbox("NO_FAULTS_FOUND", form.results[0]),
                          checkbox("FAULTS_FOUND", form.results[1])));
    TableLayout b4 = table({1}, Lines::Grid);
    rows.add(b4, elements(stack(field_label("NOTES"), value(form.notes, 3))));
    for (auto* t : {&b1, &b2, &b3, &b4}) b.push(std::move(*t));
    page.push(block(std::move(b), 3));

    // Block C: signatures.
    LinearLayout c;
    TableLayout c1 = table({1}, Lines::Box);
    rows.add(c1, elements(section_label("SIGNATURE")));
    TableLayout c2 = table({1}, Lines::Box);
    rows.add(c2, elements(field_label("ATTACHMENTS")));
    rows.add(c2, elements(value(form.attachments, 3)));
    TableLayout c3 = table({1, 1}, Lines::Grid);
    // Both signature blocks receive the same location and date; only the engineer's block prints
    // them.
    rows.add(
        c3, elements(
                signature_block("CLIENT", lang::tr("CLIENT_INFORMED_OF_RESULTS"),
                                form.client_confirmation[0], lang::tr("CLIENT_INFORMED_OF_STATE"),
                                form.client_confirmation[1], form.location, form.date),
                signature_block(
                    "TEST_ENGINEER", lang::tr("ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH"),
                    form.operator_confirmation[0], lang::tr("FAULTY_EQUIPMENT_PROPERLY_NOTED"),
                    form.operator_confirmation[1], form.location, form.date)));
    for (auto* t : {&c1, &c2, &c3}) c.push(std::move(*t));
    page.push(block(std::move(c), 3));

    // The status is checked only here, so a failed row throws away the fully built page, and
    // build_document then leaves the page out.
    if (!rows.status()) return std::unexpected(rows.status().error());
    return page;
}

}  // namespace tvk310_exporter::exports::pdf
