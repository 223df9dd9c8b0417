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

// Why a download failed, and what the user is told of it.
struct DownloadFailure {
    enum class Kind {
        // The port did not open: nothing was asked.
        NotOpened,
        // An export failed (its exchange failed, or not one of its packages reads): the link
        // has shown its box; no file was written.
        ExportFailed,
        // Both exports worked, but an intermediate file could not be written.
        NotWritten,
    };
    Kind kind = Kind::NotOpened;
    std::string message;  // for the log; for NotWritten the system's reason with the file's name
    bool operator==(const DownloadFailure&) const = default;
};

// Reads a package text (cut at its first EOT) as one package of the record family T
// (models::autos::PackageHolder, models::clients::PackageHolder or
// models::tester_info::PackageHolder). A failure writes the cut text to "error.json" and prints
// where it happened and the failure to the standard error stream.
template <class T>
std::expected<T, json::ReadError> parse_reply(std::string_view text);

// Opens a link session on `port` (15 s time-out) and runs both exports in it, so that a port
// scan cannot close the port in between. A failed first export ends the download there. Only
// when both exports worked are the packages kept, in "intermediate.json" and
// "intermediate_clients.json", both or neither: a failed download, or a failed write of either
// file, leaves the files of the last good one, and so does a kill in the middle of the two
// renames once the next start has swept the data folder. Blocks
// the calling thread; meant for a worker thread. Fails with "Failed to open port {port}!
// {error}" (NotOpened), with the export's reason (ExportFailed) or with the I/O failure of
// writing an intermediate file (NotWritten).
std::expected<Download, DownloadFailure> download_from_tester(const std::string& port);

}  // namespace tvk310_exporter::download
