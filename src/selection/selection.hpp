#pragma once
// Picking the auto tests of one client, the single-memory auto test and the auto tests of no
// known machine from the downloaded packages; the search filters of the auto-test and client
// lists; file-name cleaning; and the key and map of the client list.
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/autos.hpp"
#include "models/clients.hpp"

namespace tvk310_exporter::selection {

// A client in the client map: its code read as a number and its label ("12 - Smith", or the
// translated default-client text for code "-1"). Ordered by number, then by the label's bytes.
struct ClientKey {
    std::int32_t number = 0;
    std::string label;

    friend auto operator<=>(const ClientKey&, const ClientKey&) = default;
    friend bool operator==(const ClientKey&, const ClientKey&) = default;
};

// From a client key to that client's machines.
using ClientMap = std::map<ClientKey, std::vector<models::clients::Device>>;

// The downloaded clients: every client of the packages that read, in order (repeats included).
using ClientList = std::vector<models::clients::Client>;

// A decimal integer with an optional "+" or "-", digits only, within the signed 32-bit range;
// 0 for anything else ("abc", "", " 5", "99999999999").
std::int32_t client_code_number(std::string_view code);

// The auto tests whose device code is the code of one of `machines` (each with the first such
// machine), and the single-memory auto test (code "0", empty name) when `include_single` is set;
// in package order. Prints one line per auto test looked at to the standard output.
std::vector<models::autos::AutoWrapper> collect_client_autos(
    const std::vector<models::autos::PackageHolder>& packages,
    const std::vector<models::clients::Device>& machines, bool include_single);

// The first auto test with code "0" and an empty name, without machine.
std::optional<models::autos::AutoWrapper> find_single_memory_auto(
    const std::vector<models::autos::PackageHolder>& packages);

// The auto tests whose device code is no machine code of any client of the map, without machine.
std::vector<models::autos::AutoWrapper> collect_device_autos(
    const ClientMap& clients, const std::vector<models::autos::PackageHolder>& packages);

// The items whose device code, machine name or machine code contains the search text, ignoring
// case (full Unicode lower-casing); order kept; an empty search keeps all.
std::vector<models::autos::AutoWrapper> filter_autos(
    const std::vector<models::autos::AutoWrapper>& autos, std::string_view search);

// The keys whose label contains the search text, ignoring case; order kept.
std::vector<ClientKey> filter_clients(const std::vector<ClientKey>& keys, std::string_view search);

// Every character that is not a Unicode letter or numeral, "_", "-" or "." becomes one "_".
std::string sanitize_file_name(std::string_view text);

}  // namespace tvk310_exporter::selection
