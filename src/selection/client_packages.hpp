#pragma once
// The client list and client map made from the downloaded client packages.
#include <string>
#include <utility>
#include <vector>

#include "selection/selection.hpp"

namespace tvk310_exporter::selection {

// Every client of the packages that read, in order (repeats included), and the map from each
// client key to the machines of its last occurrence. The map always holds a key of number -1:
// (-1, tr("DEFAULT_CLIENT")) with no machines when no client's code reads as -1. Texts that do
// not read as a client package are skipped without a message.
std::pair<ClientList, ClientMap> parse_clients(const std::vector<std::string>& packages);

}  // namespace tvk310_exporter::selection
