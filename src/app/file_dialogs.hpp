#pragma once
// The file dialogs of the root component and what happens when they answer. Every dialog is
// built by `open_dialog` through the file-chooser seam: the action, one filter added and made
// current, the suggested name, the kind of file, modal, no title and no parent window. Every
// handler starts with `chosen_path`, the steps all of them share; the PDF and CSV exports plug
// their jobs in there.
//
// The handlers write through the effects' files: the report with its two dumps, the sheet, the
// ".cprefs" file. What they read stays direct: the fonts, the stored logo, a ".client" file.
//
// Main thread only; each handler runs once, when its dialog answers.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/messages.hpp"
#include "component/component.hpp"
#include "component/effects.hpp"
#include "export/pdf/layout/sink.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "platform/file_chooser.hpp"
#include "platform/warning_box.hpp"
#include "report/form.hpp"
#include "report/preferences.hpp"
#include "selection/selection.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::app {

inline constexpr std::string_view CPREFS_EXTENSION = ".cprefs";

// The dialogs the root opens, each with its action, filter and kind of file (the chooser opens a
// dialog where the last file of its kind was chosen):
//   Pdf                save  "PDF"                 suffix "pdf"         Pdf
//   Csv                save  "CSV"                 suffix "csv"         Csv
//   ClientSave         save  "Client"              pattern "*.client"   Client
//   ClientOpen         open  "Client"              suffix "client"      Client
//   ClientPreferences  save  "Client preferences"  pattern "*.cprefs"   ClientPreferences
enum class Dialog { Pdf, Csv, ClientSave, ClientOpen, ClientPreferences };

platform::ChooserRequest dialog_request(Dialog dialog,
                                        std::optional<std::string> suggested_name = std::nullopt);

// Shows the dialog and returns at once; `on_response` gets the answer.
void open_dialog(platform::FileChooser& chooser, Dialog dialog,
                 std::optional<std::string> suggested_name, platform::ChooserCallback on_response);

// The common steps: nothing for a cancelled or closed dialog; without a file the error line
// "File not found: None"; then "File chosen: " and the quoted path (info); a file with no local
// path gets the PATH_DOES_NOT_EXIST box. The path when the handler's job is to run.
std::optional<std::filesystem::path> chosen_path(const platform::ChooserAnswer& answer,
                                                 platform::WarningBox& box);

// A failure the user must see: the error line, then the box tr("ERROR") + "\n" + reason.
void report_failure(platform::WarningBox& box, std::string_view what, std::string_view reason);

// The report logo, asked once per exported report (the root reads the stored "logo.jpg").
using LogoSource = std::function<exports::pdf::layout::RgbImage()>;

// The PDF report of the captured auto test at the chosen path (".pdf" appended unless the name
// ends with it), stamped by the effects' clock, with the logo and the fonts of "resources/fonts"
// in the working folder, else beside the program; the effects' opener gets the finished file. A
// failed export: the box tr("ERROR_EXPORTING") + "\n" + its text, and once the box is closed the
// error line "Error occured while exporting: " + its text.
void on_pdf_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                     const LogoSource& logo, const report::ReportForm& form,
                     const models::autos::AutoWrapper& auto_test, bool verbose);

// The CSV sheet of the captured auto test at the chosen path with the extension "csv"; a failed
// export is shown and logged as for the PDF.
void on_csv_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                     const models::autos::AutoWrapper& auto_test);

// The local date and time as YYYY.MM.DD_hh.mm.ss.
std::string time_stamp(std::chrono::system_clock::time_point now);

// The ".client" save dialog of the selected client: suggested name label + "_" + time stamp.
void open_client_save_dialog(platform::FileChooser& chooser, platform::WarningBox& box,
                             std::string_view stamp, component::Sender<AppMsg> root,
                             const selection::ClientKey& key);

// Sends SaveClientTo with the chosen path.
void on_client_save_response(const platform::ChooserAnswer& answer, platform::WarningBox& box,
                             const component::Sender<AppMsg>& root);

// Refuses an extension other than exactly "client" (none passes) with INVALID_FILE_TYPE, the
// file's name and the extension expected below it; reads the file into `apply_loaded_client`; a
// file that does not load is reported, nothing changes.
void on_client_open_response(const platform::ChooserAnswer& answer, platform::WarningBox& box,
                             const component::Sender<AppMsg>& root);

// One package of the file's auto tests (check sum 0, machines dropped); SELECTED_SERIAL becomes
// the file's tester; then SetAutos, ClientFileOpened and SelectClient to the root.
void apply_loaded_client(const component::Sender<AppMsg>& root, std::string client,
                         std::optional<state::QzSerialInfo> tester,
                         std::vector<models::autos::AutoWrapper> autos,
                         std::optional<std::vector<models::clients::Device>> machines);

// Writes the preferences as compact JSON to the chosen path with ".cprefs" appended unless it
// ends with it already; a failed write is reported.
void on_cprefs_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                        const report::ClientPreferences& preferences);

}  // namespace tvk310_exporter::app
