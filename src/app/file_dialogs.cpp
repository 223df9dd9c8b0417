/*
 * Builds the file choosers the root opens and handles their answers: PDF and CSV exports, saving
 * and opening client files, and writing client preferences. `shape` picks the action, filter and
 * kind for each Dialog, and `dialog_request` turns that into a chooser request. Every answer
 * handler first passes through `chosen_path`, which yields a path only for an accepted answer that
 * carries a local path. Opening a client file parses it and hands the parts to
 * `apply_loaded_client`, which sends the root SetAutos, then ClientFileOpened, then SelectClient,
 * in that order.
 */
#include "app/file_dialogs.hpp"

#include <cstdio>
#include <ctime>
#include <source_location>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "export/csv/sheet.hpp"
#include "export/pdf/export.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "open_save/client_file.hpp"
#include "platform/file_name.hpp"
#include "text/debug_quote.hpp"
#include "text/shown_name.hpp"

namespace tvk310_exporter::app {
namespace {

constexpr auto& logger = log::of<log::target::ROOT>;

// What the dialog kinds differ in: whether the chooser saves or opens, its single filter, and the
// file kind the request carries.
struct DialogShape {
    platform::ChooserAction action;
    platform::FileFilter filter;
    platform::FileKind kind;
};

// Every kind but ClientOpen is a save dialog.
DialogShape shape(Dialog dialog) {
    using platform::ChooserAction;
    using platform::FileKind;
    switch (dialog) {
        case Dialog::Pdf:
            return {ChooserAction::Save, {"PDF", {"pdf"}, {}}, FileKind::Pdf};
        case Dialog::Csv:
            return {ChooserAction::Save, {"CSV", {"csv"}, {}}, FileKind::Csv};
        case Dialog::ClientSave:
            return {ChooserAction::Save, {"Client", {}, {"*.client"}}, FileKind::Client};
        case Dialog::ClientOpen:
            return {ChooserAction::Open, {"Client", {"client"}, {}}, FileKind::Client};
        case Dialog::ClientPreferences:
            return {ChooserAction::Save,
                    {"Client preferences", {}, {"*.cprefs"}},
                    FileKind::ClientPreferences};
    }
    // Reached only for a value outside the five enumerators, since every case returns.
    throw std::logic_error("unknown file dialog");
}

// The box first: the line is logged only once the user has closed it.
void report_export_failure(platform::WarningBox& box, std::string_view reason) {
    // The box puts the translated heading and the reason on two lines, while the log line keeps
    // the reason alone.
    box.show(lang::tr("ERROR_EXPORTING") + "\n" + std::string(reason));
    logger()->error("Error occured while exporting: {}", reason);
}

}  // namespace

// Each request carries exactly one filter, the dialog's own, and the suggested name is passed
// through as given.
platform::ChooserRequest dialog_request(Dialog dialog, std::optional<std::string> suggested_name) {
    DialogShape s = shape(dialog);
    platform::ChooserRequest request;
    request.action = s.action;
    request.filters.push_back(std::move(s.filter));
    request.suggested_name = std::move(suggested_name);
    request.kind = s.kind;
    return request;
}

void open_dialog(platform::FileChooser& chooser, Dialog dialog,
                 std::optional<std::string> suggested_name, platform::ChooserCallback on_response) {
    chooser.choose(dialog_request(dialog, std::move(suggested_name)), std::move(on_response));
}

// Cancelling returns nothing silently. An accepted answer without a file is only logged. A file
// known only by its URI shows PATH_DOES_NOT_EXIST and also returns nothing.
std::optional<std::filesystem::path> chosen_path(const platform::ChooserAnswer& answer,
                                                 platform::WarningBox& box) {
    if (answer.response != platform::ChooserResponse::Accept) return std::nullopt;
    if (!answer.file) {
        logger()->error("File not found: None");
        return std::nullopt;
    }
    const platform::ChosenFile& file = *answer.file;
    // The log shows the path when there is one, else the URI, quoted.
    logger()->info("File chosen: {}",
                   text::debug_quoted(file.path ? file.path->string() : file.uri));
    if (!file.path) {
        box.show(lang::tr("PATH_DOES_NOT_EXIST"));
        return std::nullopt;
    }
    return file.path;
}

// Unlike report_export_failure, this logs before the box shows. `what` prefixes only the log line,
// and the box gets the generic ERROR heading.
void report_failure(platform::WarningBox& box, std::string_view what, std::string_view reason) {
    logger()->error("{}{}", what, reason);
    box.show(lang::tr("ERROR") + "\n" + std::string(reason));
}

void on_pdf_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                     const LogoSource& logo, const report::ReportForm& form,
                     const models::autos::AutoWrapper& auto_test, bool verbose) {
    auto path = chosen_path(answer, effects.warning_box());
    if (!path) return;
    // The logo is made only once a path has been chosen, so a cancelled dialog costs no image
    // work.
    std::optional<exports::pdf::layout::RgbImage> image = logo();
    if (image->width == 0) image.reset();  // not even the black square could be made
    // The opener and the box are shared with the thread that opens the report after the export.
    exports::pdf::PdfExportSeams seams{.clock = effects.clock(),
                                       .opener = effects.shared_opener(),
                                       .warning_box = effects.shared_warning_box(),
                                       .logo = std::move(image),
                                       .files = effects.files()};
    // Only a failure is reported here: its text goes to the box and then the log, and a success
    // shows nothing from this function.
    if (auto exported =
            exports::pdf::export_pdf_file(*path, auto_test, verbose, form, std::move(seams));
        !exported)
        report_export_failure(effects.warning_box(), exported.error());
}

void on_csv_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                     const models::autos::AutoWrapper& auto_test) {
    auto path = chosen_path(answer, effects.warning_box());
    if (!path) return;
    // The path is moved into the export, and the failure's message is what the user sees.
    if (auto exported = exports::csv::export_csv(std::move(*path), auto_test, effects.files());
        !exported)
        report_export_failure(effects.warning_box(), exported.error().message);
}

// Formats the local time as year.month.day_hour.minute.second with dots and an underscore, which
// keeps the result usable inside a file name.
std::string time_stamp(std::chrono::system_clock::time_point now) {
    return fmt::format("{:%Y.%m.%d_%H.%M.%S}",
                       fmt::localtime(std::chrono::system_clock::to_time_t(now)));
}

// The suggested name is the key's label, an underscore, then the stamp; label "12 - Smith" and
// stamp S give "12 - Smith_S". The box is captured by reference, so it must outlive the dialog's
// answer.
void open_client_save_dialog(platform::FileChooser& chooser, platform::WarningBox& box,
                             std::string_view stamp, component::Sender<AppMsg> root,
                             const selection::ClientKey& key) {
    open_dialog(chooser, Dialog::ClientSave, fmt::format("{}_{}", key.label, stamp),
                [&box, root = std::move(root)](platform::ChooserAnswer answer) {
                    on_client_save_response(answer, box, root);
                });
}

void on_client_save_response(const platform::ChooserAnswer& answer, platform::WarningBox& box,
                             const component::Sender<AppMsg>& root) {
    // Nothing is written here: the root's update receives SaveClientTo and does the saving.
    if (auto path = chosen_path(answer, box)) root.emit(SaveClientTo{std::move(*path)});
}

void on_client_open_response(const platform::ChooserAnswer& answer, platform::WarningBox& box,
                             const component::Sender<AppMsg>& root) {
    auto path = chosen_path(answer, box);
    if (!path) return;
    // A chosen file without the client extension is refused before any reading.
    if (platform::wrong_extension(*path, {"client"})) {
        box.show(lang::invalid_file_type_text(path->filename(), {"client"}));
        return;
    }
    // The parsed parts reach `apply_loaded_client` only through this callback, so a file that
    // fails to parse changes nothing in the root.
    auto opened = open_save::open_client_file(
        *path, [&root](std::string client, std::optional<state::QzSerialInfo> tester,
                       std::vector<models::autos::AutoWrapper> autos,
                       std::optional<std::vector<models::clients::Device>> machines) {
            apply_loaded_client(root, std::move(client), std::move(tester), std::move(autos),
                                std::move(machines));
        });
    if (!opened) {
        // The reader's own text is English and names no file: a sentence of the user's language
        // that does leads the box.
        logger()->error("Failed to open {}: {}", path->string(), opened.error());
        box.show(lang::file_failure_text(
            lang::tr("CLIENT_FILE_NOT_OPENED") + ": " + text::shown_path(path->filename()),
            opened.error()));
    }
}

void apply_loaded_client(const component::Sender<AppMsg>& root, std::string client,
                         std::optional<state::QzSerialInfo> tester,
                         std::vector<models::autos::AutoWrapper> autos,
                         std::optional<std::vector<models::clients::Device>> machines) {
    // All the file's autos go into one package, in file order, with check sum 0. The root then
    // receives them as a one-element package list.
    models::autos::PackageHolder holder;
    holder.package.check_sum = 0;
    holder.package.package.reserve(autos.size());
    for (auto& wrapper : autos) holder.package.package.push_back({std::move(wrapper.auto_)});
    // SELECTED_SERIAL is set to the file's tester, which is empty when the file names none, before
    // the root hears of the new autos.
    state::SELECTED_SERIAL().set(std::move(tester));
    std::vector<models::autos::PackageHolder> packages;
    packages.push_back(std::move(holder));
    root.emit(SetAutos{std::move(packages)});

    // Logs the machines as Some(...) or None, with this call site as its location.
    const auto here = std::source_location::current();
    log::print_value(here, "machines",
                     machines ? "Some(" + models::clients::debug_text(*machines) + ")" : "None");
    // The client is copied here because the next message moves it. Autos come first, then
    // ClientFileOpened, then SelectClient, so the selection sees both.
    root.emit(ClientFileOpened{client, machines});
    root.emit(SelectClient{std::move(client), std::move(machines)});
}

void on_cprefs_response(const platform::ChooserAnswer& answer, const component::Effects& effects,
                        const report::ClientPreferences& preferences) {
    auto path = chosen_path(answer, effects.warning_box());
    if (!path) return;
    // The file is written through the effects' files with CPREFS_EXTENSION applied to the chosen
    // path, not to the disk directly.
    const std::filesystem::path target = platform::with_extension(*path, CPREFS_EXTENSION);
    if (auto written =
            effects.files().write(target, report::client_preferences_cprefs(preferences));
        !written)
        report_failure(effects.warning_box(),
                       "Error occured while saving client preferences: ", written.error());
}

}  // namespace tvk310_exporter::app
