/*
 * Reads each package text into a client package, skips any that fail to read, and walks every
 * holder and client holder in order. Each client is appended to the list, and its machines are
 * stored in the map under a key built from its code number and label. After all packages, a
 * default key of number -1 with no machines is added if no client produced one.
 */
#include "selection/client_packages.hpp"

#include <algorithm>

#include "lang/lookup.hpp"

namespace tvk310_exporter::selection {

std::pair<ClientList, ClientMap> parse_clients(const std::vector<std::string>& packages) {
    ClientList clients;
    ClientMap map;
    for (const std::string& text : packages) {
        auto package = models::clients::read_package(text);
        if (!package) continue;
        for (const auto& holder : package->package.package) {
            for (const auto& client_holder : holder.client_holder.client_holder) {
                const models::clients::Client& client = client_holder.client;
                clients.push_back(client);
                // Only the exact code "-1" gets the translated label; a code such as "-01" still
                // reads as number -1 but keeps the "code - name" label.
                std::string label = client.code == "-1" ? lang::tr("DEFAULT_CLIENT")
                                                        : client.code + " - " + client.name;
                std::vector<models::clients::Device> devices;
                devices.reserve(client.device.size());
                for (const auto& device : client.device) devices.push_back(device.device);
                // A repeated key, with the same number and label, replaces the earlier machines,
                // so the last occurrence wins; equal numbers with different labels stay as
                // separate keys.
                map.insert_or_assign(ClientKey{client_code_number(client.code), std::move(label)},
                                     std::move(devices));
            }
        }
    }
    std::string default_label = lang::tr("DEFAULT_CLIENT");
    const bool has_default = std::any_of(
        map.begin(), map.end(), [](const auto& entry) { return entry.first.number == -1; });
    if (!has_default)
        map.emplace(ClientKey{-1, std::move(default_label)},
                    std::vector<models::clients::Device>{});
    return {std::move(clients), std::move(map)};
}

}  // namespace tvk310_exporter::selection
