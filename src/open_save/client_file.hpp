#pragma once
// ".client" files: one client's downloaded data, to be shown again without the tester.
//
// Layout (UTF-8, lines separated by LF, no line feed after the last line):
//   "Client: " and the client text
//   the tester's display name (empty when no tester is selected)
//   the auto tests: a pretty JSON array of AutoWrapper ("auto", then "machine" or null)
//   ";_;"
//   the machines: a pretty JSON array of Device, ending the file
// A CR or LF inside the client text or the tester name is written as a blank, so that both stay
// on their line.
//
// The reader also takes one byte-order mark in front of the file (as editors save it), CR LF
// line ends, a file without the tester line (line 2 exactly "["), any JSON layout inside the
// blocks, and a missing or broken machine block (machines absent).
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "platform/files.hpp"
#include "state/state.hpp"

namespace tvk310_exporter::open_save {

inline constexpr std::string_view CLIENT_EXTENSION = ".client";
inline constexpr std::string_view SEPARATOR = ";_;";

struct LoadedClient {
    std::string client;
    std::optional<state::QzSerialInfo> tester;  // name from the file, empty port name
    std::vector<models::autos::AutoWrapper> autos;
    std::optional<std::vector<models::clients::Device>> machines;  // absent: the block did not read
    bool operator==(const LoadedClient&) const = default;
};

// The whole file text.
std::string client_file_text(std::string_view client, std::string_view tester,
                             const std::vector<models::autos::AutoWrapper>& autos,
                             const std::vector<models::clients::Device>& machines);

// The file text read back. The error names the rule the text breaks; for the auto tests with
// the line and column in the file.
std::expected<LoadedClient, std::string> read_client_text(std::string_view text);

// Writes `path` with ".client" appended (see platform::with_extension) through `files`, naming the
// tester selected in SELECTED_SERIAL, which stays locked until the file is complete, so a change
// of tester cannot slip between the name and the data. Logs "Client {} saved to {}". Returns the
// path written; on failure an existing file of that name is left as it was.
std::expected<std::filesystem::path, std::string> save_client_file(
    const std::filesystem::path& path, std::string_view client,
    const std::vector<models::autos::AutoWrapper>& autos,
    const std::vector<models::clients::Device>& machines, platform::Files& files);

using OnLoaded =
    std::move_only_function<void(std::string client, std::optional<state::QzSerialInfo> tester,
                                 std::vector<models::autos::AutoWrapper> autos,
                                 std::optional<std::vector<models::clients::Device>> machines)>;

// Reads `path` (prints where and which path to the standard error stream first). On success
// calls `on_loaded` once, before returning; on failure it is not called and the error says why.
std::expected<void, std::string> open_client_file(const std::filesystem::path& path,
                                                  OnLoaded on_loaded);

}  // namespace tvk310_exporter::open_save
