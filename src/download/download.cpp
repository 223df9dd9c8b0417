#include "download/download.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include "platform/message_box.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::download {
namespace {

constexpr auto& logger = log::of<"tvk310_exporter::download">;

std::string join_lines(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += '\n';
        out += texts[i];
    }
    return out;
}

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

std::vector<std::string> or_empty(
    std::expected<std::vector<std::string>, communication::uart::Error> texts) {
    if (texts) return std::move(*texts);
    logger()->error("{}", texts.error().message);
    return {};
}

// Text came, but not one package of it reads: another instrument on the port, or a tester that
// is failing. Said once per export, as an empty reply is.
void report_unreadable(const std::vector<std::string>& texts) {
    constexpr std::size_t SHOWN = 200;
    const std::string_view first(texts.front());
    logger()->error("Not one of the {} package texts of the reply could be read: {}{}",
                    texts.size(), first.substr(0, SHOWN), first.size() > SHOWN ? "..." : "");
    platform::show_message_box(platform::BoxKind::Error, lang::tr("FAILED_TO_FIND"),
                               lang::tr("DEBUGGING_STEPS"));
}

}  // namespace

template <class T>
std::expected<T, json::ReadError> parse_reply(std::string_view text) {
    std::string_view cut = communication::before_eot(text);
    auto result = read_as<T>(cut);
    if (!result) {
        if (auto written = communication::write_error_file(cut); !written)
            logger()->error("{}", written.error());
        const auto here = std::source_location::current();
        const auto& e = result.error();
        log::print_value(here, "result",
                         fmt::format("Err(\n    Error(\n        {:?},\n        line: {},\n"
                                     "        column: {},\n    ),\n)",
                                     e.message, e.line, e.column));
    }
    return result;
}

template std::expected<models::autos::PackageHolder, json::ReadError>
    parse_reply<models::autos::PackageHolder>(std::string_view);
template std::expected<models::clients::PackageHolder, json::ReadError>
    parse_reply<models::clients::PackageHolder>(std::string_view);
template std::expected<models::tester_info::PackageHolder, json::ReadError>
    parse_reply<models::tester_info::PackageHolder>(std::string_view);

namespace {

// The test results on the session's port, kept in "intermediate.json" and read. Fails only when
// that file cannot be written.
std::expected<std::vector<models::autos::PackageHolder>, std::string> fetch_test_results(
    const communication::uart::Session& session) {
    std::vector<std::string> texts = or_empty(session.export_test_results());
    if (auto written =
            platform::write_file(state::APP_DATA_DIR() / "intermediate.json", join_lines(texts));
        !written)
        return std::unexpected(written.error());
    std::vector<models::autos::PackageHolder> packages;
    for (const auto& text : texts) {
        if (auto package = parse_reply<models::autos::PackageHolder>(text))
            packages.push_back(std::move(*package));
    }
    if (packages.empty() && !texts.empty()) report_unreadable(texts);
    return packages;
}

}  // namespace

std::expected<Download, std::string> download_from_tester(const std::string& port) {
    // One session through both exports: a scan would otherwise close this port in between.
    auto session =
        communication::uart::open_session(port, communication::uart::DOWNLOAD_TIMEOUT_MS);
    if (!session)
        return std::unexpected(
            fmt::format("Failed to open port {}! {}", port, session.error().message));
    auto autos = fetch_test_results(*session);
    if (!autos) return std::unexpected(autos.error());
    std::vector<std::string> clients = or_empty(session->export_client_machines());
    if (!clients.empty() && std::none_of(clients.begin(), clients.end(), [](const auto& text) {
            return models::clients::read_package(text).has_value();
        }))
        report_unreadable(clients);
    if (auto written = platform::write_file(state::APP_DATA_DIR() / "intermediate_clients.json",
                                            join_lines(clients));
        !written)
        return std::unexpected(written.error());
    return Download{std::move(*autos), std::move(clients)};
}

}  // namespace tvk310_exporter::download
