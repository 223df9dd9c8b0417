#pragma once
// The simulator's data sets as the screens receive them: the client map, and the auto tests of
// every client (each with its machine) or of one client.
#include <stdexcept>
#include <string>
#include <vector>

#include "models/autos.hpp"
#include "selection/client_packages.hpp"
#include "selection/selection.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::test {

struct ScreenData {
    selection::ClientMap clients;
    std::vector<models::autos::PackageHolder> packages;

    // The auto tests of the client with this map number (all clients for none).
    std::vector<models::autos::AutoWrapper> autos(std::optional<std::int32_t> number = {}) const {
        std::vector<models::clients::Device> machines;
        for (const auto& [key, devices] : clients)
            if (!number || key.number == *number)
                machines.insert(machines.end(), devices.begin(), devices.end());
        return selection::collect_client_autos(packages, machines, false);
    }
};

inline ScreenData screen_data(const tester_sim::Packages& sim) {
    ScreenData data;
    data.clients = selection::parse_clients(sim.clients).second;
    for (const std::string& text : sim.test_results) {
        auto holder = models::autos::read_package(text);
        if (!holder) throw std::runtime_error("a simulator package does not read");
        data.packages.push_back(std::move(*holder));
    }
    return data;
}

}  // namespace tvk310_exporter::test
