/*
 * Fetches a tester's test results and clients over one link session, parses the packages and keeps
 * the raw texts as two intermediate files. download_from_tester drives the whole path: it opens
 * the session, exports the test results and parses each text through parse_reply, which dispatches
 * through read_as to the reader of the record family. It then exports the clients and only checks
 * that at least one of them reads. An export in which no package reads ends in report_unreadable,
 * which logs a quoted excerpt and shows the link's no-answer box. keep_packages joins each list
 * one package a line and hands both files to a single platform::write_files call.
 */
#include "download/download.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <source_location>

#include <fmt/format.h>

#include "communication/error_file.hpp"
#include "communication/packages.hpp"
#include "communication/uart.hpp"
#include "lang/lookup.hpp"
#include "log/console.hpp"
#include "log/log.hpp"
#include "platform/file_writer.hpp"
#include "state/state.hpp"
#include "text/debug_quote.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::download {
namespace {

constexpr auto& logger = log::of<log::target::DOWNLOAD>;

// Declared only: the three specializations below are the sole definitions, so parse_reply exists
// only for those record families.
template <class T>
std::expected<T, json::ReadError> read_as(std::string_view text);
template <>
std::expected<models::autos::PackageHolder, json::ReadError> read_as(std::string_view text) {
    return models::autos::read_package(text);
}
template <>
std::expected<models::clients::PackageHolder, json::ReadError> read_as(std::string_view text) {
    return models::clients::read_package(text);
}
template <>
std::expected<models::tester_info::PackageHolder, json::ReadError> read_as(std::string_view text) {
    return models::tester_info::read_package(text);
}

// Text came, but not one package of it reads: another instrument on the port, or a tester that
// is failing. Said once per export, as an empty reply is.
DownloadFailure report_unreadable(std::string_view what, const std::vector<std::string>& texts) {
    constexpr std::size_t SHOWN = 200;
    const std::string_view first(texts.front());
    // Only the first text is quoted, cut by utf8_prefix to at most SHOWN bytes; "..." is appended
    // when that cut shortened it.
    const std::string_view shown = text::utf8_prefix(first, SHOWN);
    // The device's bytes as every link line shows them: a NUL or a terminal's escape sequence
    // must not reach the log file as it came.
    std::string message = fmt::format(
        "Not one of the {} package texts of the reply could be read: {}{}", texts.size(),
        text::debug_quoted(shown), shown.size() < first.size() ? "..." : "");
    logger()->error("{}", message);
    // The box gives the unreadable reason, while the returned message puts the export's name in
    // front of the logged text, for example "The clients: Not one of the 3 package texts of the
    // reply could be read: ...".
    communication::uart::show_no_answer_box(lang::tr("LINK_REASON_UNREADABLE"));
    return {DownloadFailure::Kind::ExportFailed, fmt::format("{}: {}", what, message)};
}

// Passes on the link error's own message under the export's name; unlike report_unreadable, it
// neither logs nor shows a box here.
DownloadFailure export_failed(std::string_view what, const communication::uart::Error& error) {
    return {DownloadFailure::Kind::ExportFailed, fmt::format("{}: {}", what, error.message)};
}

// The packages one a line; with `release`, each text is released once copied.
std::string lines_of(std::vector<std::string>& texts, bool release) {
    std::string content;
    std::size_t size = 0;
    // Each text counts its length plus one for a newline, so the reserve covers the joined result
    // with one byte to spare, because the last line gets no separator.
    for (const auto& text : texts) size += text.size() + 1;
    content.reserve(size);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) content += '\n';
        content += texts[i];
        // Swapping with an empty string frees the buffer rather than only clearing it, so the auto
        // texts do not stay in memory next to the joined copy; the vector keeps its count of
        // now-empty strings.
        if (release) std::string().swap(texts[i]);
    }
    return content;
}

// Both files or neither: a disk that pairs new auto tests with old clients misleads.
std::expected<void, DownloadFailure> keep_packages(std::vector<std::string>& autos,
                                                   std::vector<std::string>& clients) {
    // The auto texts may be released because their parsed forms are already held for the result;
    // the client texts must survive, since Download returns them as they are.
    const std::string auto_lines = lines_of(autos, true);
    const std::string client_lines = lines_of(clients, false);
    const platform::FileContent files[] = {
        {state::APP_DATA_DIR() / "intermediate.json", auto_lines},
        {state::APP_DATA_DIR() / "intermediate_clients.json", client_lines}};
    // The error's index tells which of the two files failed, so the message names that file before
    // the system's reason.
    if (auto written = platform::write_files(files); !written)
        return std::unexpected(DownloadFailure{
            DownloadFailure::Kind::NotWritten,
            fmt::format("{}: {}", files[written.error().index].target.filename().string(),
                        written.error().message)});
    return {};
}

}  // namespace

template <class T>
std::expected<T, json::ReadError> parse_reply(std::string_view text) {
    // Only the part before the first EOT is read and, on failure, written to the error file.
    std::string_view cut = communication::before_eot(text);
    auto result = read_as<T>(cut);
    if (!result) {
        // A failed write of the error file is only logged; the read error is still returned.
        if (auto written = communication::write_error_file(cut); !written)
            logger()->error("{}", written.error());
        const auto here = std::source_location::current();
        const auto& e = result.error();
        // The read error is printed as a nested Err(Error(...)) block with the quoted message and
        // the line and column where reading stopped.
        log::print_value(here, "result",
                         fmt::format("Err(\n    Error(\n        {},\n        line: {},\n"
                                     "        column: {},\n    ),\n)",
                                     text::debug_quoted(e.message), e.line, e.column));
    }
    return result;
}

// Explicit instantiations for the three families that read_as covers, so other files can use the
// template through the header's declaration alone.
template std::expected<models::autos::PackageHolder, json::ReadError>
    parse_reply<models::autos::PackageHolder>(std::string_view);
template std::expected<models::clients::PackageHolder, json::ReadError>
    parse_reply<models::clients::PackageHolder>(std::string_view);
template std::expected<models::tester_info::PackageHolder, json::ReadError>
    parse_reply<models::tester_info::PackageHolder>(std::string_view);

std::expected<Download, DownloadFailure> download_from_tester(const std::string& port) {
    using Kind = DownloadFailure::Kind;
    // One session through both exports: a scan would otherwise close this port in between.
    auto session =
        communication::uart::open_session(port, communication::uart::download_timeout_ms());
    if (!session)
        return std::unexpected(DownloadFailure{
            Kind::NotOpened,
            fmt::format("Failed to open port {}! {}", port, session.error().message)});

    auto texts = session->export_test_results();
    if (!texts) return std::unexpected(export_failed("The test results", texts.error()));
    std::vector<models::autos::PackageHolder> autos;
    // Texts that do not read are dropped after parse_reply has recorded them; the export fails
    // only if none at all reads.
    for (const auto& text : *texts)
        if (auto package = parse_reply<models::autos::PackageHolder>(text))
            autos.push_back(std::move(*package));
    if (autos.empty()) return std::unexpected(report_unreadable("The test results", *texts));

    auto clients = session->export_client_machines();
    if (!clients) return std::unexpected(export_failed("The clients", clients.error()));
    // Clients are only tested for readability: read_package is called directly, so an unreadable
    // client text writes no error file and prints nothing, and the texts stay unparsed in
    // Download.
    if (std::none_of(clients->begin(), clients->end(), [](const auto& text) {
            return models::clients::read_package(text).has_value();
        }))
        return std::unexpected(report_unreadable("The clients", *clients));

    // Files are written only once both exports have passed; a failed write also discards the data
    // that was downloaded.
    if (auto kept = keep_packages(*texts, *clients); !kept) return std::unexpected(kept.error());
    return Download{std::move(autos), std::move(*clients)};
}

}  // namespace tvk310_exporter::download
