/*
 * Saves and opens .client files: saving builds the text with client_file_text and writes it
 * through the given Files, while opening reads the file, parses it with read_client_text and hands
 * the parts to a callback.
 */
#include "open_save/client_file.hpp"

#include <cerrno>
#include <cstdio>
#include <source_location>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "log/console.hpp"
#include "log/log.hpp"
#include "platform/file_name.hpp"
#include "platform/file_writer.hpp"
#include "text/debug_quote.hpp"

namespace tvk310_exporter::open_save {
namespace {

constexpr auto& logger = log::of<log::target::SAVE>;

using models::autos::AutoWrapper;
using models::clients::Device;

}  // namespace

std::expected<std::filesystem::path, std::string> save_client_file(
    const std::filesystem::path& path, std::string_view client,
    const std::vector<AutoWrapper>& autos, const std::vector<Device>& machines,
    platform::Files& files) {
    const std::filesystem::path target = platform::with_extension(path, CLIENT_EXTENSION);
    // The guard lives until the function returns, so the selection cannot change while the text is
    // built and written.
    auto selected = state::SELECTED_SERIAL().lock();
    const std::string tester = *selected ? (*selected)->name : std::string();
    if (auto written = files.write(target, client_file_text(client, tester, autos, machines));
        !written)
        return std::unexpected(written.error());
    // Logged only after the write has succeeded.
    logger()->info("Client {} saved to {}", client, target.string());
    return target;
}

std::expected<void, std::string> open_client_file(const std::filesystem::path& path,
                                                  OnLoaded on_loaded) {
    const auto here = std::source_location::current();
    log::print_value(here, "path", text::debug_quoted(path.string()));

    auto content = platform::read_file(path);
    if (!content) return std::unexpected(content.error());
    auto loaded = read_client_text(*content);
    if (!loaded) return std::unexpected(loaded.error());
    // Only reached when every read step succeeded; the loaded parts are moved into the callback,
    // which is called once.
    on_loaded(std::move(loaded->client), std::move(loaded->tester), std::move(loaded->autos),
              std::move(loaded->machines));
    return {};
}

}  // namespace tvk310_exporter::open_save
