// The large data set: the built-in auto tests and machines repeated into 300 clients and 1,000
// auto tests, one of them with 500 steps.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::tester_sim {
namespace {

using Json = nlohmann::ordered_json;

// Pads with zeros to at least four digits: 7 gives "0007", 1000 stays "1000", and 12345 keeps all
// five digits.
std::string padded(int n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

Json package(Json list, int check_sum) {
    return Json{{"Package", {{"checkSum", check_sum}, {"package", std::move(list)}}}};
}

}  // namespace

// Parses the built-in packages back into JSON and reuses their auto tests, steps and first machine
// as templates.
Packages large_packages() {
    const Packages base = default_packages();
    std::vector<Json> autos;
    Json steps = Json::array();
    // Each built-in test-result package holds one Auto at index 0; steps collects all their steps
    // in order, 3 + 3 + 4 = 10.
    for (const std::string& text : base.test_results) {
        Json test = Json::parse(text)["Package"]["package"][0]["Auto"];
        for (const Json& step : test["stepHolder"]) steps.push_back(step);
        autos.push_back(std::move(test));
    }
    // The template is the first device of the first client; each machine copies it and overrides
    // only code, name and serial, so all keep the template's inventory number.
    const Json clients_package = Json::parse(base.clients.front());
    const Json device = clients_package["Package"]["package"][0]["ClientHolder"]["clientHolder"][0]
                                       ["Client"]["device"][0]["Device"];

    Packages out;
    out.identity = base.identity;
    // Machine i belongs to client 1 for i <= 701, else to client i - 700.
    constexpr int AUTOS = 1000, CLIENTS = 300, LONG_STEPS = 500;
    // 1000 − 299 = 701: client 1 takes machines 1 to 701, which leaves exactly one machine for
    // each of the other 299 clients.
    constexpr int FIRST_CLIENT_MACHINES = AUTOS - (CLIENTS - 1);
    for (int i = 1; i <= AUTOS; ++i) {
        // Picks the template by i % 3: i = 1 takes the control cabinet and is named "Control
        // cabinet 1", i = 3 takes the press line; each test points at machine M-<i padded>.
        Json test = autos[static_cast<std::size_t>(i) % autos.size()];
        test["code"] = std::to_string(i);
        test["name"] = test["name"].get<std::string>() + " " + std::to_string(i);
        test["deviceCode"] = "M-" + padded(i);
        // Only test 1 is replaced by 500 steps, cycling through the 10 collected steps 50 times.
        if (i == 1) {
            Json many = Json::array();
            for (int s = 0; s < LONG_STEPS; ++s)
                many.push_back(steps[static_cast<std::size_t>(s) % steps.size()]);
            test["stepHolder"] = std::move(many);
        }
        // The check sum is i % 256, so test 300 carries 44.
        out.test_results.push_back(
            package(Json::array({Json{{"Auto", std::move(test)}}}), i % 256).dump());
    }

    Json clients = Json::array();
    for (int c = 1; c <= CLIENTS; ++c) {
        Json devices = Json::array();
        // For c ≥ 2 the single machine is 701 + c − 1 = 700 + c: client 2 gets machine 702 and
        // client 300 gets 1000, so every machine of the auto tests belongs to exactly one client.
        const int first = c == 1 ? 1 : FIRST_CLIENT_MACHINES + c - 1;
        const int last = c == 1 ? FIRST_CLIENT_MACHINES : first;
        for (int m = first; m <= last; ++m) {
            Json d = device;
            d["code"] = "M-" + padded(m);
            d["name"] = "Machine " + std::to_string(m);
            d["serialNumber"] = "SN-" + padded(m);
            devices.push_back(Json{{"Device", std::move(d)}});
        }
        // A few names with markup characters, as a tester may hold them.
        std::string name = c % 50 == 7 ? "Smith & Sons <GmbH> " + std::to_string(c)
                                       : "Client " + std::to_string(c);
        clients.push_back(Json{{"Client",
                                {{"code", std::to_string(c)},
                                 {"name", std::move(name)},
                                 {"device", std::move(devices)}}}});
    }
    Json holder =
        Json{{"ClientHolder", {{"type", "CLIENTS"}, {"clientHolder", std::move(clients)}}}};
    // All 300 clients go into a single package, as in the built-in set.
    out.clients.push_back(package(Json::array({std::move(holder)}), 99).dump());
    return out;
}

}  // namespace tvk310_exporter::tester_sim
