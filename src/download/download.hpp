#pragma once
// The download of one tester: its test results, then its clients with their machines. The
// cleaned package texts are kept as "intermediate.json" and "intermediate_clients.json" in the
// data folder, one package a line, for diagnosis; a package text that does not read goes to
// "error.json" (communication/error_file.hpp).
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/read_error.hpp"
#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"

namespace tvk310_exporter::download {

struct Download {
    std::vector<models::autos::PackageHolder> autos;  // reply order, unreadable ones left out
    std::vector<std::string> clients;                 // client package texts, reply order
};

// Reads a package text (cut at its first EOT) as one package of the record family T
// (models::autos::PackageHolder, models::clients::PackageHolder or
// models::tester_info::PackageHolder). A failure writes the cut text to "error.json" and prints
// where it happened and the failure to the standard error stream.
template <class T>
std::expected<T, json::ReadError> parse_reply(std::string_view text);

// Opens a link session on `port` (15 s time-out) and runs both exports in it, so that a port
// scan cannot close the port in between; the test results are kept in "intermediate.json". Blocks
// the calling thread; meant for a worker thread. Fails with "Failed to open port {port}! {error}"
// or with the I/O failure of writing an intermediate file.
std::expected<Download, std::string> download_from_tester(const std::string& port);

}  // namespace tvk310_exporter::download
