#include "open_save/client_file.hpp"

#include <cerrno>
#include <cstdio>
#include <source_location>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "log/log.hpp"
#include "models/debug_text.hpp"
#include "open_save/write_file.hpp"

namespace tvk310_exporter::open_save {
namespace {

using models::autos::AutoWrapper;
using models::clients::Device;

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr)
        return std::unexpected("Failed to read file: " +
                               std::error_code(errno, std::generic_category()).message());
    std::string content;
    char buffer[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        return std::unexpected("Failed to read file: " +
                               std::error_code(error, std::generic_category()).message());
    return content;
}

}  // namespace

std::expected<std::filesystem::path, std::string> save_client_file(
    const std::filesystem::path& path, std::string_view client,
    const std::vector<AutoWrapper>& autos, const std::vector<Device>& machines) {
    const std::filesystem::path target = with_extension(path, CLIENT_EXTENSION);
    auto selected = state::SELECTED_SERIAL().lock();
    const std::string tester = *selected ? (*selected)->name : std::string();
    if (auto written = write_file(target, client_file_text(client, tester, autos, machines));
        !written)
        return std::unexpected(written.error());
    log::get("tvk310_exporter::open_save::save")
        ->info("Client {} saved to {}", client, target.string());
    return target;
}

std::expected<void, std::string> open_client_file(const std::filesystem::path& path,
                                                  OnLoaded on_loaded) {
    const auto here = std::source_location::current();
    fmt::print(stderr, "[{}:{}] path = {}\n", here.file_name(), here.line(),
               models::debug_quoted(path.string()));
    std::fflush(stderr);

    auto content = read_whole_file(path);
    if (!content) return std::unexpected(content.error());
    auto loaded = read_client_text(*content);
    if (!loaded) return std::unexpected(loaded.error());
    on_loaded(std::move(loaded->client), std::move(loaded->tester), std::move(loaded->autos),
              std::move(loaded->machines));
    return {};
}

}  // namespace tvk310_exporter::open_save
