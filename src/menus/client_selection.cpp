#include "menus/client_selection.hpp"

#include <iterator>
#include <string_view>

#include "lang/lookup.hpp"
#include "log/log.hpp"
#include "state/state.hpp"
#include "text/debug_quote.hpp"
#include "ui/open_client_row.hpp"
#include "ui/tables.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace cs = client_selection;

constexpr auto& logger = log::of<log::target::CLIENT_SELECTION>;

// The entry at `position` of the map in key order, or none.
const selection::ClientMap::value_type* entry_at(const selection::ClientMap& clients,
                                                 std::uint32_t position) {
    if (position >= clients.size()) return nullptr;
    return &*std::next(clients.begin(), static_cast<std::ptrdiff_t>(position));
}

// Puts the focus on the first row the list shows, where Enter opens that client; with none it
// leaves the focus where it is.
void focus_first_client(ClientSelectionView& tree) {
    GtkColumnView* view = tree.client_list.gobj();
    GtkSelectionModel* model = gtk_column_view_get_model(view);
    if (model == nullptr || g_list_model_get_n_items(G_LIST_MODEL(model)) == 0) return;
    // Brought into view, the first row has a widget: the first of the list's rows.
    GtkWidget* list = gtk_widget_get_last_child(GTK_WIDGET(view));  // after the column titles
    gtk_widget_activate_action(list, "list.scroll-to-item", "u", 0u);
    for (GtkWidget* row = gtk_widget_get_first_child(list); row != nullptr;
         row = gtk_widget_get_next_sibling(row)) {
        if (std::string_view(gtk_widget_get_css_name(row)) == "row") {
            gtk_widget_grab_focus(row);
            return;
        }
    }
}

}  // namespace

// Self-sent in this order: the root has the row's machines (SetClientDevices) before
// OpenSelectedClient reads back the label the row stored in SELECTED_CLIENT (src/README.md).
ui::ClientPressed client_pressed(component::Sender<ClientSelectionMsg> self) {
    return [self = std::move(self)](std::uint32_t position, const std::string&) {
        self.emit(cs::SelectClient{position});
        self.emit(cs::OpenSelectedClient{});
    };
}

ClientSelectionView::ClientSelectionView() {
    root_box.set_hexpand(true);
    root_box.set_vexpand(true);
    root_box.set_margin(10);
    load_button.set_label(lang::tr("LOAD"));
    load_button.set_margin_end(5);
    load_button.set_name("load");
    load_row.append(load_button);
    search_entry.property_placeholder_text() = lang::tr("SEARCH_CLIENTS");
    client_list.set_single_click_activate(false);
    client_list.set_name("clients");
    search_entry.set_name("client-search");
    client_scroller.set_child(client_list);
    client_scroller.set_vexpand(true);
    root_box.append(load_row);
    root_box.append(search_entry);
    root_box.append(client_scroller);
}

ClientSelection::Widgets ClientSelection::init_view(Context& ctx) {
    Widgets widgets;
    widgets.tree = std::make_unique<ClientSelectionView>();
    ClientSelectionView& tree = *widgets.tree;
    tree.load_button.signal_clicked().connect([self = ctx.self] { self.emit(cs::OpenFile{}); });
    tree.search_entry.signal_search_changed().connect(
        [&entry = tree.search_entry, self = ctx.self] { self.emit(cs::Search{entry.get_text()}); });
    // Enter on a row opens it as a double click does. The view's position is in the rows shown,
    // so the row's own label is the one opened, whatever the search left out.
    tree.client_list.signal_activate().connect(
        [&list = tree.client_list, pressed = client_pressed(ctx.self)](guint position) {
            ui::on_client_activated(list, position, pressed);
        });
    return widgets;
}

void ClientSelection::set_filtered(std::vector<selection::ClientKey> keys) {
    changes.set(filtered_keys, std::move(keys), CLIENT_ROWS);
}

void ClientSelection::update(Input msg, Context& ctx) {
    component::dispatch(
        std::move(msg), [&](cs::Refresh) {},
        [&](cs::SetClients m) {
            logger()->debug("Received {} clients.", m.clients.size());
            clients = std::move(m.clients);
            client_keys.clear();
            client_keys.reserve(clients.size());
            for (const auto& [key, devices] : clients) client_keys.push_back(key);
            set_filtered(selection::filter_clients(client_keys, search_text));
            ctx.self.emit(cs::Refresh{});
        },
        [&](cs::SelectClient m) {
            selected_index = m.position;
            if (const auto* entry = entry_at(clients, m.position))
                ctx.output.emit(cs::out::SetClientDevices{entry->first.label, entry->second});
        },
        [&](cs::OpenSelectedClient) {
            // The label, not the position: the row stored its own, whatever the search hides.
            std::string name = state::SELECTED_CLIENT().get();
            if (name.empty()) name = lang::tr("DEFAULT_CLIENT");
            logger()->info("Client has been set to {}", name);
            for (std::size_t p = 0; p < client_keys.size(); ++p) {
                if (client_keys[p].label == name) {
                    ctx.self.emit(cs::LoadClient{static_cast<std::uint32_t>(p)});
                    return;
                }
            }
            logger()->error("Client {} wasn't found!", text::debug_quoted(name));
        },
        [&](cs::LoadClient m) {
            if (const auto* entry = entry_at(clients, m.position))
                ctx.output.emit(cs::out::SelectClient{entry->first.label, entry->second});
            else
                ctx.output.emit(cs::out::SelectClient{lang::tr("DEFAULT_CLIENT"), std::nullopt});
        },
        [&](cs::Search m) {
            // The rows follow the search: a list that matched nothing is shown again when the
            // search is cleared.
            set_filtered(selection::filter_clients(client_keys, m.text));
            search_text = std::move(m.text);
            ctx.self.emit(cs::Refresh{});
        },
        [&](cs::OpenFile) {
            logger()->debug("Loading client...");
            ctx.output.emit(cs::out::OpenClientDialog{});
        },
        [&](cs::FocusFirstClient) { changes.mark(FIRST_FOCUS); });
}

void ClientSelection::view(Widgets& widgets, const Sender& self) const {
    ClientSelectionView& tree = *widgets.tree;
    tree.search_entry.property_placeholder_text() = lang::tr("SEARCH_CLIENTS");
    tree.load_button.set_label(lang::tr("LOAD"));
    // The rows are built again when they changed, or in the texts of another language (their
    // column title).
    const std::uint64_t texts = lang::translations_generation();
    if (changes.changed(CLIENT_ROWS) || (widgets.rows_texts && *widgets.rows_texts != texts)) {
        ui::build_client_view(filtered_keys, tree.client_list, true, client_pressed(self));
        widgets.rows_texts = texts;
    }
    GtkSelectionModel* model = gtk_column_view_get_model(tree.client_list.gobj());
    if (model != nullptr && GTK_IS_SINGLE_SELECTION(model))
        gtk_single_selection_set_selected(GTK_SINGLE_SELECTION(model), selected_index);
    if (changes.changed(FIRST_FOCUS)) focus_first_client(tree);
}

}  // namespace tvk310_exporter::menus
