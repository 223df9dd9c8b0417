#include "ui/client_list.hpp"

#include <algorithm>

#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/log.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::ui {
namespace {
constexpr std::string_view LOG_TARGET = "tvk310_exporter::ui::utils";
}  // namespace

std::pair<ClientList, selection::ClientMap> parse_clients(
    const std::vector<std::string>& packages) {
    ClientList clients;
    selection::ClientMap map;
    for (const std::string& text : packages) {
        auto package = models::clients::read_package(text);
        if (!package) continue;
        for (const auto& holder : package->package.package) {
            for (const auto& client_holder : holder.client_holder.client_holder) {
                const models::clients::Client& client = client_holder.client;
                clients.push_back(client);
                std::string label = client.code == "-1" ? lang::tr("DEFAULT_CLIENT")
                                                        : client.code + " - " + client.name;
                std::vector<models::clients::Device> devices;
                devices.reserve(client.device.size());
                for (const auto& device : client.device) devices.push_back(device.device);
                map.insert_or_assign(
                    selection::ClientKey{selection::client_code_number(client.code),
                                         std::move(label)},
                    std::move(devices));
            }
        }
    }
    std::string default_label = lang::tr("DEFAULT_CLIENT");
    const bool has_default = std::any_of(
        map.begin(), map.end(), [](const auto& entry) { return entry.first.number == -1; });
    if (!has_default)
        map.emplace(selection::ClientKey{-1, std::move(default_label)},
                    std::vector<models::clients::Device>{});
    return {std::move(clients), std::move(map)};
}

void on_client_pressed(Gtk::GestureClick& gesture, int n_press, double, double,
                       GtkListItem* list_item,
                       const component::Sender<menus::ClientSelectionMsg>& sender) {
    if (n_press != 2) return;
    GtkWidget* box = gesture.get_widget() ? gesture.get_widget()->gobj() : nullptr;
    GtkWidget* label = box ? gtk_widget_get_first_child(box) : nullptr;
    const std::string text =
        label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
    auto log = log::get(LOG_TARGET);
    log->info("Client {} has been pressed!", text);
    state::SELECTED_CLIENT().set(text);  // the lock is released before the sends
    const guint position = gtk_list_item_get_position(list_item);
    log->debug("Selecting client {}...", position);
    sender.emit(menus::client_selection::SelectClient{position});
    log->debug("Opening selected client...");
    sender.emit(menus::client_selection::OpenSelectedClient{});
}

}  // namespace tvk310_exporter::ui
