/*
 * Builds the main screen's header bar and runs its model. init_view wires the back button, the
 * machine search, the scarce/verbose toggles, the PDF and CSV export buttons, SAVE_CLIENT and the
 * theme button to input messages. update turns most of them into outputs for the parent. view
 * applies busy state, the client name and the theme icon on each pass. A held TEXTS bit makes each
 * pass retranslate and clear the search until TextsTranslated releases it; the constructor holds
 * it, so the first pass always translates.
 */
#include "headers/main_screen_header.hpp"

#include <cstdio>

#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/console.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::headers {
namespace {

namespace mh = main_screen_header;

constexpr auto& logger = log::of<log::target::MAIN_SCREEN_HEADER>;

// Called by the view constructor and by view whenever TEXTS is held.
void translate(MainScreenHeaderView& tree) {
    tree.search_entry.property_placeholder_text() = lang::tr("SEARCH_MACHINES");
    tree.back_button.set_label(lang::tr("BACK"));
    tree.report_menu.set_label(lang::tr("CREATE_REPORT"));
    tree.save_client.set_label(lang::tr("SAVE_CLIENT"));
    tree.scarce_toggle.set_label(lang::tr("SCARCE"));
    tree.verbose_toggle.set_label(lang::tr("VERBOSE"));
    tree.save_to_pdf.set_label(lang::tr("SAVE_TO_PDF"));
    tree.save_to_csv.set_label(lang::tr("SAVE_TO_CSV"));
}

// The export buttons sit in the report popover; it closes before the export asks anything.
void close_popover(Gtk::Widget& button) {
    // The button's native ancestor is the popover that holds it; anything else is treated as a
    // logic error.
    GtkNative* native = gtk_widget_get_native(button.gobj());
    if (native == nullptr || !GTK_IS_POPOVER(native))
        throw std::logic_error("an export button outside its popover");
    gtk_popover_popdown(GTK_POPOVER(native));
}

}  // namespace

MainScreenHeaderView::MainScreenHeaderView() {
    back_button.set_margin_end(20);
    back_button.set_name("back");
    search_entry.set_name("machine-search");
    client_label.set_use_markup(true);
    client_label.set_margin_end(20);
    left_box.append(back_button);
    left_box.append(client_label);
    left_box.append(search_entry);

    report_menu.set_margin_end(5);
    report_menu.set_name("create-report");
    report_menu.set_direction(Gtk::ArrowType::DOWN);
    report_popover.set_position(Gtk::PositionType::BOTTOM);
    report_menu.set_popover(report_popover);
    report_popover.set_child(popover_box);
    popover_box.set_halign(Gtk::Align::CENTER);
    detail_box.set_vexpand(true);
    detail_box.set_margin_end(5);
    detail_box.add_css_class("linked");
    scarce_toggle.set_vexpand(true);
    scarce_toggle.set_name("scarce");
    verbose_toggle.set_name("verbose");
    save_to_pdf.set_name("save-to-pdf");
    save_to_csv.set_name("save-to-csv");
    verbose_toggle.set_vexpand(true);
    // The group makes the two toggles exclusive; verbose starts active.
    verbose_toggle.set_group(scarce_toggle);
    verbose_toggle.set_active(true);
    detail_box.append(scarce_toggle);
    detail_box.append(verbose_toggle);
    for (Gtk::Button* b : {&save_to_pdf, &save_to_csv}) {
        b->set_margin_top(5);
        b->set_margin_end(4);
        b->set_vexpand(true);
    }
    popover_box.append(detail_box);
    popover_box.append(save_to_pdf);
    popover_box.append(save_to_csv);
    theme_button.set_has_frame(false);
    theme_button.set_name("main-theme");
    save_client.set_name("save-client");
    right_box.append(report_menu);
    right_box.append(save_client);
    right_box.append(theme_button);

    header_bar.pack_start(left_box);
    header_bar.pack_end(right_box);
    translate(*this);
}

MainScreenHeader::MainScreenHeader(std::string icon, ThemeSwitch toggle_theme)
    : theme_icon(std::move(icon)), toggle_theme_(std::move(toggle_theme)) {
    // Held from the start so that the first view pass translates and sends TextsTranslated.
    changes.hold(TEXTS);
}

MainScreenHeader::Widgets MainScreenHeader::init_view(Context& ctx) {
    Widgets widgets{std::make_unique<MainScreenHeaderView>()};
    MainScreenHeaderView& tree = *widgets.tree;
    const Sender& self = ctx.self;
    // The back button sends false, which update passes on as ShowClient{false}.
    tree.back_button.signal_clicked().connect([self] { self.emit(mh::SwitchScreen{false}); });
    tree.search_entry.signal_search_changed().connect(
        [&entry = tree.search_entry, self] { self.emit(mh::Search{entry.get_text()}); });
    // Each toggle sets verbose, which the next export reads.
    tree.scarce_toggle.signal_clicked().connect([self] { self.emit(mh::SetVerbose{false}); });
    tree.verbose_toggle.signal_clicked().connect([self] { self.emit(mh::SetVerbose{true}); });
    tree.save_to_pdf.signal_clicked().connect([&button = tree.save_to_pdf, self] {
        close_popover(button);
        log::print_out("Exporting the report");
        self.emit(mh::Export{false});
    });
    tree.save_to_csv.signal_clicked().connect([&button = tree.save_to_csv, self] {
        close_popover(button);
        log::print_out("Exporting the csv");
        self.emit(mh::Export{true});
    });
    tree.save_client.signal_clicked().connect([self] { self.emit(mh::SaveClient{}); });
    // The effects are copied into the lambda so it keeps them after init_view returns.
    tree.theme_button.signal_clicked().connect([this, self, effects = ctx.effects] {
        self.emit(mh::ThemeToggled{toggle_theme_(effects)});
    });
    set_icon_child(tree.theme_button, theme_icon);
    tree.client_label.set_markup(lang::escape_markup(client_name));
    return widgets;
}

void MainScreenHeader::update(Input msg, Context& ctx) {
    using namespace mh;
    component::dispatch(
        std::move(msg),
        [&](Export m) {
            // The report uses the current verbose setting; csv is false from SAVE_TO_PDF and true
            // from SAVE_TO_CSV.
            ctx.output.emit(out::CreateReport{verbose, m.csv});
        },
        [&](SetClientName m) {
            logger()->debug("Setting client name to {}", m.name);
            client_name = std::move(m.name);
        },
        [&](SwitchScreen m) { ctx.output.emit(out::ShowClient{m.main_screen}); },
        [&](Search m) { ctx.output.emit(out::Search{std::move(m.text)}); },
        [&](Activate) { show_window_buttons = true; }, [&](SetVerbose m) { verbose = m.verbose; },
        [&](Retranslate) { changes.hold(TEXTS); },
        // Kept in the sequence the program sends; it rebuilds nothing, it ends the translations.
        [&](TextsTranslated) { changes.release(TEXTS); },
        [&](SetDarkMode m) {
            changes.set(theme_icon, m.dark ? "light-mode-symbolic" : "dark-mode-symbolic",
                        THEME_ICON);
        },
        [&](ThemeToggled m) { ctx.output.emit(out::ThemeChanged{m.dark}); },
        [&](SetBusy m) { busy = m.busy; },
        [&](SaveClient) { ctx.output.emit(out::SaveClientDialog{}); });
}

void MainScreenHeader::view(Widgets& widgets, const Sender& self) const {
    MainScreenHeaderView& tree = *widgets.tree;
    // The window's title buttons stay hidden until Activate arrives.
    tree.header_bar.set_show_end_title_buttons(show_window_buttons);
    // While busy, the name and search are hidden and SAVE_CLIENT is disabled.
    tree.client_label.set_visible(!busy);
    // The client's label is the tester's text: escaped before it enters the markup.
    tree.client_label.set_markup(lang::escape_markup(client_name));
    tree.search_entry.set_visible(!busy);
    tree.save_client.set_sensitive(!busy);
    // A new image for the same icon would only cost a layout of the bar.
    if (changes.changed(THEME_ICON)) set_icon_child(tree.theme_button, theme_icon);
    if (!changes.changed(TEXTS)) return;
    // The search is emptied each time the texts are translated.
    tree.search_entry.set_text("");
    translate(tree);
    // This releases TEXTS; until it arrives, every pass translates again.
    self.emit(mh::TextsTranslated{});
}

}  // namespace tvk310_exporter::headers
