// The export hand-off: the root opens the PDF and CSV save dialogs, and their answers run the
// real exports through the recorded effects. The files themselves are looked at only briefly
// (pdfinfo reads the PDF; the CSV's first record): the exports have tests of their own.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_model.hpp"
#include "app/file_dialogs.hpp"
#include "lang/lookup.hpp"
#include "pdf_tools.hpp"
#include "platform/file_writer.hpp"
#include "report/form.hpp"
#include "root_support.hpp"
#include "support/box_recorder.hpp"
#include "support/capture_sink.hpp"
#include "support/data_folder.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace tvk310_exporter::app {
namespace {

namespace fs = std::filesystem;
using platform::ChooserAction;
using Lines = std::vector<std::string>;

// The whole fixture file is read; value() throws if it does not parse, which ends the test.
models::autos::AutoWrapper fixture(const std::string& name) {
    std::ifstream in(fs::path(TVK_FIXTURES_DIR) / "convert" / (name + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return models::autos::read_auto_wrapper(text.str()).value();
}

// Only the first record is read; the file is opened in binary mode, so a carriage return would
// stay in the line.
std::string first_line(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

// Sorted, so the comparisons do not depend on the order the directory lists its entries in.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Each test starts with rpe selected and a report form stored for it, which ExportPdf needs before
// it opens a dialog.
class RootExport : public ::testing::Test {
  protected:
    void SetUp() override {
        lang::set_translations_for_testing({{"ERROR_EXPORTING", "Export failed"},
                                            {"PATH_DOES_NOT_EXIST", "No such path"},
                                            {"APPLICATION_TITLE", "Exporter"}});
        root.model = AppModel::create();
        form.report_number = "05/03/24";
        form.client_name = "ACME";
        report::REPORT_FORM().set(std::pair{report::form_key(rpe.auto_), form});
        root.run(SetSelectedAuto{rpe});
    }
    // The stored forms are dropped so the next test starts without any.
    void TearDown() override { report::forget_report_forms(); }

    // Only error-level lines logged under the program's own logger.
    std::vector<std::string> errors() {
        return log->messages("tvk310_exporter", spdlog::level::err);
    }

    // The program fixes its data folder at first use: one for the whole binary.
    const test::DataFolder& home = test::process_data_folder();
    // Members are built in order: the data folder first, then the fixture, the form, the harness,
    // the log capture and the output folder.
    const models::autos::AutoWrapper rpe = fixture("rpe");
    report::ReportForm form;
    test::RootHarness root;
    test::ScopedCapture log;
    test::TempDir out;
};

TEST_F(RootExport, DialogsAskForTheirKindWithTheSuggestedName) {
    root.run(ExportPdf{});
    root.run(ExportCsv{});
    ASSERT_EQ(root.effects.file_chooser.requests.size(), 2u);
    EXPECT_EQ(
        root.effects.file_chooser.requests[0],
        (platform::ChooserRequest{
            ChooserAction::Save, "", {{"PDF", {"pdf"}, {}}}, "05_03_24", platform::FileKind::Pdf}));
    EXPECT_EQ(
        root.effects.file_chooser.requests[1],
        (platform::ChooserRequest{
            ChooserAction::Save, "", {{"CSV", {"csv"}, {}}}, "report", platform::FileKind::Csv}));
    // Opening the dialogs sends no messages of their own.
    EXPECT_EQ(root.sent(), Lines{});

    // No stored form: no PDF dialog.
    report::forget_report_forms();
    root.run(ExportPdf{});
    // Without a stored form the second ExportPdf adds no request, so the count stays at two.
    EXPECT_EQ(root.effects.file_chooser.requests.size(), 2u);
}

// The chosen name as the PDF exporter gets it, and the file it writes.
TEST_F(RootExport, PdfIsWrittenAtTheFinalPathAndOpenedOnceOffTheMainThread) {
    struct Case {
        std::string chosen, written;
    };
    // A lower-case ".pdf" is kept; "report.PDF" gets another ".pdf", because only the lower-case
    // extension counts as present.
    const std::vector<Case> cases = {
        {"report", "report.pdf"},
        {"report.pdf", "report.pdf"},
        {"report.PDF", "report.PDF.pdf"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.chosen);
        // Each case writes into its own folder, so names_in sees only that case's file.
        const fs::path dir = out.path() / std::to_string(i);
        fs::create_directories(dir);
        root.run(ExportPdf{});
        root.effects.file_chooser.accept(dir / c.chosen);

        // The opener counts every opening so far, so case i waits for i+1.
        const auto opened = root.effects.opener.wait_for(i + 1);
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.back(), dir / c.written);
        // The report is opened on another thread than the test's.
        EXPECT_NE(root.effects.opener.threads().back(), std::this_thread::get_id());
        EXPECT_EQ(names_in(dir), Lines{c.written});
        const auto info = exports::pdf::test::run("pdfinfo " + (dir / c.written).string());
        EXPECT_EQ(info.status, 0) << info.text;
        EXPECT_NE(info.text.find("Title:           TVK-310 Report"), std::string::npos)
            << info.text;
        // With no "logo.jpg" stored, the white square of load_logo.
        const auto images = exports::pdf::test::list_images(dir / c.written);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].width + "x" + images[0].height, "256x256");
    }
    EXPECT_TRUE(root.effects.warning_box.texts().empty());
    EXPECT_EQ(errors(), (Lines{}));
    // Once each, and nothing more afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(root.effects.opener.opened().size(), cases.size());
}

// What is exported is what the dialog was opened for, whatever is selected when it answers.
TEST_F(RootExport, TheDialogKeepsTheAutoTestAndFormItWasOpenedFor) {
    root.run(ExportPdf{});
    root.run(ExportCsv{});
    const auto other = fixture("riso");
    // The selection moves to riso and the forms are dropped after both dialogs were opened, before
    // either answers.
    root.run(SetSelectedAuto{other});
    report::forget_report_forms();

    // The first answer goes to the PDF dialog, opened first; its auto test is dumped to auto.json
    // in the data folder.
    root.effects.file_chooser.accept(out.path() / "kept");
    ASSERT_EQ(root.effects.opener.wait_for(1).size(), 1u);
    const auto dumped = models::autos::read_auto_wrapper(
        platform::read_file(state::APP_DATA_DIR() / "auto.json").value());
    ASSERT_TRUE(dumped);
    EXPECT_EQ(dumped->auto_.code, rpe.auto_.code);
    EXPECT_NE(other.auto_.code, rpe.auto_.code);

    // The second answer goes to the CSV dialog; "kept.txt" has its extension replaced, giving
    // kept.csv.
    root.effects.file_chooser.accept(out.path() / "kept.txt");
    EXPECT_EQ(names_in(out.path()), (Lines{"kept.csv", "kept.pdf"}));
    // The first record: 110 empty fields.
    EXPECT_EQ(first_line(out.path() / "kept.csv"), std::string(109, ','));
}

TEST_F(RootExport, CsvIsWrittenWithItsExtension) {
    // "report" and "report.pdf" both become report.csv, the second write replacing the first;
    // "sheet.csv" keeps its name.
    for (const std::string chosen : {"report", "report.pdf", "sheet.csv"}) {
        root.run(ExportCsv{});
        root.effects.file_chooser.accept(out.path() / chosen);
    }
    EXPECT_EQ(names_in(out.path()), (Lines{"report.csv", "sheet.csv"}));
    EXPECT_EQ(first_line(out.path() / "sheet.csv"), std::string(109, ','));
    EXPECT_TRUE(root.effects.warning_box.texts().empty());
    // A CSV export opens nothing.
    EXPECT_TRUE(root.effects.opener.opened().empty());
}

// What each answered dialog wrote, through the effects: the report with its two dumps (the auto
// test first, its conversion before the report), the sheet, the ".cprefs" file; nothing when the
// dialog is cancelled.
TEST_F(RootExport, EachAnsweredDialogWritesExactlyItsFilesThroughTheEffects) {
    const fs::path data = state::APP_DATA_DIR();
    struct Case {
        const char* what;
        AppMsg msg;
        bool accept;
        std::vector<fs::path> written;
    };
    const std::vector<Case> cases = {
        {"PDF", ExportPdf{}, true, {data / "auto.json", data / "data.json", out.path() / "r.pdf"}},
        {"CSV", ExportCsv{}, true, {out.path() / "r.csv"}},
        {"client preferences",
         ExportClientPreferences{{"Main St 1", "Ann", std::nullopt}},
         true,
         {out.path() / "r.cprefs"}},
        {"PDF cancelled", ExportPdf{}, false, {}},
        {"CSV cancelled", ExportCsv{}, false, {}},
        {"client preferences cancelled",
         ExportClientPreferences{{"Main St 1", "Ann", std::nullopt}},
         false,
         {}},
    };
    // take_written empties the record, so each case sees only what it wrote.
    for (const Case& c : cases) {
        root.run(c.msg);
        EXPECT_TRUE(root.effects.files.take_written().empty()) << c.what << ": before the answer";
        if (c.accept)
            root.effects.file_chooser.accept(out.path() / "r");
        else
            root.effects.file_chooser.cancel();
        EXPECT_EQ(root.effects.files.take_written(), c.written) << c.what;
    }
    EXPECT_TRUE(root.effects.warning_box.texts().empty());
    // Of all cases only the accepted PDF was opened.
    EXPECT_EQ(root.effects.opener.wait_for(1).size(), 1u);
}

// A report that no application opens is told through the effects' box, from the opening
// thread, and through nothing else.
TEST_F(RootExport, AnUnopenedReportIsToldThroughTheEffectsBox) {
    // The process's own boxes must stay empty: the failure goes only through the effects' box.
    test::BoxRecorder process_boxes;
    lang::set_translations_for_testing({{"PDF_NOT_OPENED", "Saved as {}, not opened."}});
    // With a failure text set, the opener reports that it could not open the file.
    root.effects.opener.failure = "No association";
    root.run(ExportPdf{});
    root.effects.file_chooser.accept(out.path() / "r");
    ASSERT_EQ(root.effects.opener.wait_for(1).size(), 1u);
    const std::string told = "Saved as " + (out.path() / "r.pdf").string() + ", not opened.";
    std::vector<std::string> texts;
    // The box comes from the opening thread, so it is polled for up to 500 times 10 ms.
    for (int i = 0; i < 500 && texts.empty(); ++i) {
        texts = root.effects.warning_box.texts();
        if (texts.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(texts, Lines{told});
    EXPECT_TRUE(process_boxes.boxes().empty());
    EXPECT_TRUE(fs::exists(out.path() / "r.pdf"));
}

// A box that notes how many error lines were logged when it came up.
class OrderedBox : public platform::WarningBox {
  public:
    explicit OrderedBox(test::CaptureSink& sink) : sink_(sink) {}
    void show(const std::string& text) override {
        texts.push_back(text);
        errors_before.push_back(sink_.messages("tvk310_exporter", spdlog::level::err).size());
    }
    std::vector<std::string> texts;
    std::vector<std::size_t> errors_before;

  private:
    test::CaptureSink& sink_;
};

// One failed export: the box, the root's one error line, and how many of those came before the box.
struct Failure {
    std::string box, line;
    // 99 is the default so that a record the checks rejected does not read as "no errors before
    // the box".
    std::size_t errors_before_box = 99;
};

// 2×2 pixels of three bytes each, 12 zero bytes.
exports::pdf::layout::RgbImage black_logo() { return {2, 2, std::vector<std::uint8_t>(12, 0)}; }

class ExportFailure : public RootExport {
  protected:
    Failure run_pdf(const fs::path& chosen) {
        return failure(
            [&](const component::Effects& effects, const platform::ChooserAnswer& answer) {
                app::on_pdf_response(answer, effects, black_logo, form, rpe, true);
            },
            chosen);
    }
    Failure run_csv(const fs::path& chosen) {
        return failure(
            [&](const component::Effects& effects, const platform::ChooserAnswer& answer) {
                app::on_csv_response(answer, effects, rpe);
            },
            chosen);
    }

  private:
    // The handlers get the harness's effects with the ordered box in place of its own, and an
    // accepted answer naming the chosen path both as a URI and as a path.
    template <class Handler>
    Failure failure(Handler handler, const fs::path& chosen) {
        log->clear();
        OrderedBox box(*log);
        auto& e = root.effects;
        handler(
            component::Effects(e.file_chooser,
                               std::shared_ptr<platform::WarningBox>(std::shared_ptr<void>(), &box),
                               e.shared_opener, e.clock, e.shared_files, e.language),
            {platform::ChooserResponse::Accept,
             platform::ChosenFile{"file://" + chosen.string(), chosen}});
        Failure f;
        const auto lines = errors();
        // Anything but exactly one box and one error line is a failure, and the default record is
        // returned.
        if (box.texts.size() != 1 || lines.size() != 1) {
            ADD_FAILURE() << box.texts.size() << " boxes, " << lines.size() << " error lines";
            return f;
        }
        f.box = box.texts[0];
        f.line = lines[0];
        f.errors_before_box = box.errors_before[0];
        return f;
    }
};

// The box first, then the line, both with the exporter's text; nothing is opened.
TEST_F(ExportFailure, TheBoxComesBeforeTheLineWithTheSameText) {
    const fs::path missing = out.path() / "no" / "such" / "report";
    const std::vector<Failure> failures = {run_pdf(missing), run_csv(missing)};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.box);
        // The box starts with the translated title; the rest is the exporter's reason, which the
        // log line repeats after its own prefix.
        ASSERT_EQ(f.box.rfind("Export failed\n", 0), 0u);
        const std::string reason = f.box.substr(std::string("Export failed\n").size());
        EXPECT_NE(reason.find("No such file or directory"), std::string::npos);
        EXPECT_EQ(f.line, "Error occured while exporting: " + reason);
        // No error line was logged before the box was shown.
        EXPECT_EQ(f.errors_before_box, 0u);
    }
    EXPECT_TRUE(root.effects.opener.opened().empty());
}

TEST_F(ExportFailure, WithoutTheFontsTheBoxNamesThem) {
    const fs::path here = fs::current_path();
    // The working folder is changed to one without the fonts and set back before any check, so a
    // failing check does not leave it changed.
    fs::current_path(out.path());  // no "resources/fonts" here
    const Failure f = run_pdf(out.path() / "report");
    fs::current_path(here);
    EXPECT_EQ(f.box, "Export failed\nFailed to load font family");
    EXPECT_EQ(f.line, "Error occured while exporting: Failed to load font family");
    EXPECT_FALSE(fs::exists(out.path() / "report.pdf"));
}

// A write stopped halfway by the size limit leaves the older files whole.
TEST_F(ExportFailure, AWriteStoppedHalfwayLeavesTheOlderFileWhole) {
    const std::string older = "an older report\n";
    ASSERT_TRUE(platform::write_file(out.path() / "report.pdf", older));
    ASSERT_TRUE(platform::write_file(out.path() / "report.csv", older));
    std::vector<Failure> failures;
    {
        // The size limit lasts to the end of the block; the older files must stay unchanged, and
        // only those two names remain in the folder.
        test::FileSizeLimit limit(4096);
        failures.push_back(run_pdf(out.path() / "report"));
        failures.push_back(run_csv(out.path() / "report"));
    }
    for (const auto& f : failures) {
        SCOPED_TRACE(f.box);
        EXPECT_NE(f.box.find("File too large"), std::string::npos);
        EXPECT_EQ(f.errors_before_box, 0u);
    }
    EXPECT_EQ(platform::read_file(out.path() / "report.pdf").value(), older);
    EXPECT_EQ(platform::read_file(out.path() / "report.csv").value(), older);
    EXPECT_EQ(names_in(out.path()), (Lines{"report.csv", "report.pdf"}));
    EXPECT_TRUE(root.effects.opener.opened().empty());
}

}  // namespace
}  // namespace tvk310_exporter::app
