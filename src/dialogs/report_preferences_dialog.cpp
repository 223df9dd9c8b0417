#include "dialogs/report_preferences_dialog.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include <gdkmm/pixbuf.h>
#include <gdkmm/texture.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "crash/crash.hpp"
#include "dialogs/chosen_file.hpp"
#include "dialogs/form_widgets.hpp"
#include "export/pdf/report_logo.hpp"
#include "lang/filled.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "platform/file_name.hpp"
#include "text/debug_quote.hpp"
#include "text/shown_name.hpp"

namespace tvk310_exporter::dialogs {

using lang::tr;

namespace {

constexpr auto& logger = log::of<log::target::CLIENT_HEADER>;
constexpr int PREVIEW_SIDE = 300;

using Decoded = std::expected<exports::pdf::PixbufPtr, exports::pdf::LogoFailure>;

// A picture and the bytes it was decoded from; no bytes for the stored logo's preview.
struct LogoRead {
    Decoded decoded;
    std::shared_ptr<const std::string> bytes;
};

struct ReportPreferencesWindow {
    std::shared_ptr<ReportPreferencesWindow> self;  // the window keeps its state until closed
    Gtk::Window window;
    SharedReportPreferences copy;
    std::shared_ptr<state::Guarded<std::string>> chosen_logo_path =
        std::make_shared<state::Guarded<std::string>>();
    // The name that goes with the stored "logo.jpg", kept when the new logo cannot be copied.
    std::optional<std::string> stored_logo_name;
    SendReportPreferences send;
    component::Effects effects;
    Gtk::Label* file_name = nullptr;
    Gtk::Image* preview = nullptr;
    Gtk::Label* refusal = nullptr;  // why the file shown cannot be the logo, known before OK
    Gtk::Spinner* busy = nullptr;   // in the preview's place while a picture is decoded
    // Each decode started counts; a result of an earlier one finds a later choice and is dropped.
    unsigned decode_number = 0;
    // The chosen file as the report prints it, once decoded, with the bytes read at the choice:
    // what OK stores, however the file has changed since.
    std::optional<LogoRead> chosen_logo;
    bool ok_waits = false;  // OK came while the chosen file was being decoded
    bool copying = false;   // OK is storing the chosen file; the window stays until it is stored
};

void confirm_report_preferences(ReportPreferencesWindow& w);

void show_busy(ReportPreferencesWindow& w, bool busy) {
    if (busy) w.refusal->set_visible(false);
    w.preview->set_visible(!busy);
    w.busy->set_visible(busy);
    w.busy->set_spinning(busy);
}

// The box of a logo that is not taken: the file named first, the reason below.
std::string refusal_box_text(const std::string& path, const std::string& reason) {
    return lang::file_failure_text(
        lang::tr_filled("LOGO_NOT_TAKEN", text::shown_path(path_of_text(path).filename())), reason);
}

void refuse_logo(ReportPreferencesWindow& w, const std::string& path, const std::string& reason) {
    w.effects.warning_box().show(refusal_box_text(path, reason));
}

// A file that its size or its header already refuses says so under the preview, not only at OK.
void show_refusal(ReportPreferencesWindow& w, const Decoded& decoded) {
    std::optional<exports::pdf::LogoRefusal> refusal;
    if (!decoded) refusal = decoded.error().refusal;
    const std::string shown = w.chosen_logo_path->get();
    w.refusal->set_visible(refusal && !shown.empty());
    w.refusal->set_text(refusal && !shown.empty()
                            ? refusal_box_text(shown, logo_refusal_text(*refusal))
                            : std::string());
}

void show_preview(ReportPreferencesWindow& w, const Decoded& decoded) {
    show_busy(w, false);
    show_refusal(w, decoded);
    exports::pdf::PixbufPtr shown;
    if (decoded) shown = exports::pdf::fit_within(decoded->get(), PREVIEW_SIDE);
    if (!shown) {
        w.preview->set_from_icon_name("image-missing");
        return;
    }
    w.preview->set(Gdk::Texture::create_for_pixbuf(Glib::wrap(shown.release(), false)));
}

// A picture of tens of megapixels takes seconds to decode: `read` runs on a thread of its own,
// the preview spins meanwhile, and `done` gets the result on the main loop unless the window has
// gone or a later decode has begun. A file the report would refuse shows the missing-image icon.
void decode_apart(ReportPreferencesWindow& w, const std::filesystem::path& path,
                  std::function<LogoRead()> read,
                  std::function<void(ReportPreferencesWindow&, LogoRead)> done) {
    const unsigned number = ++w.decode_number;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // Nothing to wait for: no logo was ever chosen, or the chosen file has gone.
        done(w, read());
        return;
    }
    show_busy(w, true);
    std::weak_ptr<ReportPreferencesWindow> weak = w.self;
    std::thread([weak, number, read = std::move(read), done = std::move(done)]() mutable {
        LogoRead result{
            std::unexpected(exports::pdf::LogoFailure{"The image cannot be decoded", {}}), {}};
        try {
            result = read();
        } catch (const std::exception& e) {
            result = {std::unexpected(exports::pdf::LogoFailure{e.what(), {}}), {}};
        }
        auto shared = std::make_shared<LogoRead>(std::move(result));
        component::post_to_main_loop([weak, number, shared, done = std::move(done)] {
            auto w = weak.lock();
            if (w && w->decode_number == number) done(*w, std::move(*shared));
        });
    }).detach();
}

// The chosen file read once, through the effects, and decoded from those bytes at the size the
// report prints it: the preview is made from that, and OK stores the same bytes and hands on the
// same picture without reading or decoding again.
LogoRead read_chosen(platform::Files& files, const std::filesystem::path& path) {
    // Refused by its size or its header before the whole file is read.
    if (const auto refusal = exports::pdf::known_refusal(path))
        return {exports::pdf::decode_logo(path), {}};
    auto bytes = files.read(path);
    if (!bytes) return {std::unexpected(exports::pdf::LogoFailure{bytes.error(), {}}), {}};
    auto shared = std::make_shared<const std::string>(std::move(*bytes));
    return {exports::pdf::decode_logo_bytes(*shared), shared};
}

void decode_chosen(ReportPreferencesWindow& w, const std::filesystem::path& path) {
    w.chosen_logo.reset();
    decode_apart(
        w, path, [files = w.effects.shared_files(), path] { return read_chosen(*files, path); },
        [](ReportPreferencesWindow& w, LogoRead read) {
            show_preview(w, read.decoded);
            w.chosen_logo = std::move(read);
            if (w.ok_waits) confirm_report_preferences(w);
        });
}

void on_logo_chosen(ReportPreferencesWindow& w, const platform::ChooserAnswer& answer) {
    const auto choice = chosen_file(answer);
    if (!choice.accepted) return;
    // Without a local, canonical path whose name is text there is no file to take.
    const auto path = choice.path ? path_text(*choice.path) : std::nullopt;
    if (!path) {
        logger()->error("File not found: None");
        return;
    }
    const std::string file_name = *path_text(choice.path->filename());
    logger()->info("File chosen: {}", text::debug_quoted(*path));
    if (platform::wrong_extension(*choice.path, {"jpg", "jpeg"})) {
        w.effects.warning_box().show(
            lang::invalid_file_type_text(choice.path->filename(), {"jpg", "jpeg"}));
        return;
    }
    w.copy->lock()->logo_display_filename = file_name;
    w.file_name->set_text(file_name);
    w.chosen_logo_path->set(*path);
    decode_chosen(w, *choice.path);
}

void choose_logo(ReportPreferencesWindow& w) {
    platform::ChooserRequest request;
    request.action = platform::ChooserAction::Open;
    request.title = tr("CHANGE_LOGO");
    request.filters = {{"Logo image", {"jpg", "jpeg"}, {}}};
    request.kind = platform::FileKind::Logo;
    // An answer after the window has gone finds nothing to change.
    std::weak_ptr<ReportPreferencesWindow> weak = w.self;
    w.effects.file_chooser().choose(std::move(request), [weak](platform::ChooserAnswer answer) {
        if (auto w = weak.lock()) on_logo_chosen(*w, answer);
    });
}

void send_and_close(ReportPreferencesWindow& w,
                    std::optional<std::string> logo_not_stored = std::nullopt) {
    if (!w.send(w.copy->get(), std::move(logo_not_stored)))
        crash::fail("Failed to send new preferences to the main!");
    w.window.close();
}

void finish_ok(ReportPreferencesWindow& w, const std::expected<void, std::string>& copied) {
    w.copying = false;
    show_busy(w, false);
    std::optional<std::string> logo_not_stored;
    if (!copied) {
        // The name must keep naming the logo that is stored. The header tells the user, in the
        // one box of this OK.
        logger()->error("Failed to copy the logo: {}", copied.error());
        w.copy->lock()->logo_display_filename = w.stored_logo_name;
        logo_not_stored = copied.error();
    }
    send_and_close(w, std::move(logo_not_stored));
}

void confirm_report_preferences(ReportPreferencesWindow& w) {
    const std::string chosen = w.chosen_logo_path->get();
    if (!chosen.empty()) {
        if (!w.chosen_logo) {
            // Still decoding: OK goes on when the picture is there.
            w.ok_waits = true;
            return;
        }
        w.ok_waits = false;
        const Decoded& decoded = w.chosen_logo->decoded;
        // What the report could not print is not stored; the window stays for another choice.
        if (!decoded) {
            const auto& failure = decoded.error();
            logger()->error("Refused the logo {}: {}", text::debug_quoted(chosen), failure.message);
            refuse_logo(w, chosen,
                        failure.refusal ? logo_refusal_text(*failure.refusal) : failure.message);
            return;
        }
        if (w.copying) return;
        // Tens of MiB written and flushed to the disk: on a thread too, with the preview
        // spinning and the window kept open until the logo is stored.
        w.copying = true;
        show_busy(w, true);
        std::weak_ptr<ReportPreferencesWindow> weak = w.self;
        exports::pdf::PixbufPtr image(static_cast<GdkPixbuf*>(g_object_ref(decoded->get())));
        // The files are shared: the program may end, and its effects go, while the copy runs.
        std::thread([weak, files = w.effects.shared_files(), bytes = w.chosen_logo->bytes,
                     image = std::move(image)] {
            std::expected<void, std::string> copied = std::unexpected(std::string("No copy"));
            try {
                copied = files->write(state::stored_logo_path(), *bytes);
                // What was decoded here is what the next report prints.
                if (copied) exports::pdf::keep_logo(state::stored_logo_path(), image.get());
            } catch (const std::exception& e) {
                copied = std::unexpected(std::string(e.what()));
            }
            component::post_to_main_loop([weak, copied] {
                if (auto w = weak.lock()) finish_ok(*w, copied);
            });
        }).detach();
        return;
    }
    send_and_close(w);
}

// Rounded up: a file of 67108865 bytes has more than 64.0 MiB.
std::uint64_t tenths_up(std::uint64_t amount, std::uint64_t unit) {
    return amount / unit * 10 + (amount % unit * 10 + unit - 1) / unit;
}

}  // namespace

std::string logo_refusal_text(const exports::pdf::LogoRefusal& refusal) {
    if (const auto* size = std::get_if<exports::pdf::FileTooLarge>(&refusal))
        return lang::tr_filled("LOGO_FILE_TOO_LARGE",
                               lang::tenths_text(tenths_up(size->bytes, std::uint64_t{1} << 20)));
    const auto& pixels = std::get<exports::pdf::TooManyPixels>(refusal);
    const auto count = static_cast<std::uint64_t>(pixels.width) * pixels.height;
    return lang::tr_filled("LOGO_TOO_MANY_PIXELS",
                           {std::to_string(pixels.width), std::to_string(pixels.height),
                            lang::tenths_text(tenths_up(count, 1'000'000))});
}

Gtk::Box* report_preference_row(const SharedReportPreferences& copy, int line_height,
                                const std::string& label, const std::string& value,
                                const std::string& field) {
    auto* view = limited_text_view(line_height, value, 3, [copy, field](std::string text) {
        report::set_report_preference(*copy->lock(), field, std::move(text));
    });
    view->set_name(field);
    return preference_row(label, *view);
}

Gtk::Window& report_preferences_dialog(SendReportPreferences send, component::Effects effects) {
    auto owner = std::make_shared<ReportPreferencesWindow>();
    auto* w = owner.get();
    w->self = std::move(owner);
    const auto preferences = report::REPORT_PREFERENCES().get();
    w->copy = std::make_shared<state::Guarded<report::ReportPreferences>>(preferences);
    w->stored_logo_name = preferences.logo_display_filename;
    w->send = std::move(send);
    w->effects = effects;

    auto* main_box = preference_window(w->window, tr("REPORT_SETTINGS"));
    const int line_height = text_height_of_x(*main_box);

    main_box->append(*report_preference_row(w->copy, line_height, tr("CONTRACTOR_ADDRESS"),
                                            preferences.contractor_address, "contractor_address"));
    main_box->append(*report_preference_row(w->copy, line_height, tr("TEST_ENGINEER"),
                                            preferences.contractor_contact_details,
                                            "contractor_contact_details"));

    auto* chooser_line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* choose = Gtk::make_managed<Gtk::Button>(tr("CHOOSE_FILE"));
    choose->set_hexpand(true);
    choose->set_name("choose-file");
    choose->signal_clicked().connect([w] { choose_logo(*w); });
    chooser_line->append(*plain_row_label(tr("CHANGE_LOGO")));
    chooser_line->append(*choose);

    auto* preview_column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    w->file_name = Gtk::make_managed<Gtk::Label>(preferences.logo_display_filename.value_or(""));
    // The missing-image icon when there is no readable logo.
    w->preview = Gtk::make_managed<Gtk::Image>();
    w->preview->set_size_request(300, 300);
    w->preview->set_hexpand(true);
    w->busy = Gtk::make_managed<Gtk::Spinner>();
    w->busy->set_size_request(300, 300);
    w->busy->set_hexpand(true);
    w->busy->set_visible(false);
    w->refusal = Gtk::make_managed<Gtk::Label>();
    w->refusal->set_name("logo-refusal");
    w->refusal->set_wrap(true);
    w->refusal->set_max_width_chars(60);
    w->refusal->set_visible(false);
    preview_column->append(*w->file_name);
    preview_column->append(*w->preview);
    preview_column->append(*w->busy);
    preview_column->append(*w->refusal);
    decode_apart(
        *w, state::stored_logo_path(),
        [] {
            return LogoRead{exports::pdf::decode_logo(state::stored_logo_path(), PREVIEW_SIDE), {}};
        },
        [](ReportPreferencesWindow& w, LogoRead read) { show_preview(w, read.decoded); });
    auto* preview_line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    auto* indent = Gtk::make_managed<Gtk::Label>("");
    indent->set_size_request(200, -1);
    preview_line->append(*indent);
    preview_line->append(*preview_column);

    auto* logo_box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    logo_box->append(*chooser_line);
    logo_box->append(*preview_line);
    main_box->append(*logo_box);

    auto* buttons = cancel_ok_row(w->window, [w] { confirm_report_preferences(*w); });
    main_box->append(*buttons);

    // Not closed half-way through storing the logo: the name would not go with it.
    w->window.signal_close_request().connect([w] { return w->copying; }, false);
    release_when_hidden(w->window, [w] { auto last = std::move(w->self); });
    w->window.present();
    return w->window;
}

}  // namespace tvk310_exporter::dialogs
