#include "state/config.hpp"

#include <cstdint>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/file_writer.hpp"
#include "ron/ron.hpp"
#include "state/state.hpp"
#include "text/utf8.hpp"

namespace tvk310_exporter::state {
namespace {

constexpr const char* kSerializeFailed = "Failed to serialize a default config!";
constexpr const char* kWriteFailed = "Failed to write a file!";
constexpr const char* kReadFailed = "Failed to read the config!";
constexpr const char* kParseFailed = "Failed to parse the config!";

std::filesystem::path config_path() { return state::APP_DATA_DIR() / "config.ron"; }

constexpr auto& logger = log::of<log::target::CONFIG>;

// The whole file replaced in one step; the system's reason goes to the log, the caller gets the
// fixed text.
std::expected<void, std::string> write_whole(const std::filesystem::path& path,
                                             const std::string& text) {
    if (auto written = platform::write_file(path, text); !written) {
        logger()->debug("{}", written.error());
        return std::unexpected(std::string(kWriteFailed));
    }
    return {};
}

template <class T>
T logged(T result) {
    if (!result) logger()->error("{}", result.error());
    return result;
}

}  // namespace

std::string to_ron(const Config& config) {
    return ron::write_struct({{"dark_theme", ron::write_bool(config.dark_theme)}});
}

std::expected<Config, std::string> from_ron(const std::string& text) {
    if (auto fits = ron::check_file_text(text); !fits) return std::unexpected(fits.error());
    auto value = ron::parse(text);
    if (!value) return std::unexpected(value.error().message);
    auto field = ron::required_field(*value, "Config", "dark_theme");
    if (!field) return std::unexpected(field.error());
    if ((*field)->kind != ron::Value::Kind::Bool)
        return std::unexpected(std::string("Expected boolean"));
    return Config{(*field)->boolean};
}

std::expected<void, std::string> ensure_config_file() {
    auto path = config_path();
    std::error_code ec;
    // Anything at the path counts, even something that is not a readable file: reading it then
    // fails with its own text instead of being replaced.
    if (std::filesystem::exists(path, ec)) return {};
    return write_whole(path, to_ron(Config{}));
}

std::expected<bool, std::string> read_dark_theme() {
    if (auto ok = ensure_config_file(); !ok)
        return logged(std::expected<bool, std::string>(std::unexpected(ok.error())));
    const auto path = config_path();
    // The light default follows; the warning says which file lost the setting, and why.
    auto refused = [&](const char* failure, const std::string& reason) {
        logger()->warn("{} {}: {}; the light theme is used", failure, path.string(), reason);
        return std::expected<bool, std::string>(std::unexpected(std::string(failure)));
    };
    auto text = platform::read_file(path, ron::MAX_FILE_TEXT + 1);
    if (!text) return refused(kReadFailed, text.error());
    // Before the UTF-8 test, which a text cut off in a character would fail.
    if (auto fits = ron::check_file_text(*text); !fits) return refused(kParseFailed, fits.error());
    if (!text::is_valid_utf8(*text)) return refused(kReadFailed, "the file is not UTF-8 text");
    auto config = from_ron(*text);
    if (!config) return refused(kParseFailed, config.error());
    return config->dark_theme;
}

std::expected<void, std::string> store_dark_theme(bool dark, platform::Files& files) {
    const auto path = config_path();
    auto written = files.write(path, to_ron(Config{dark}));
    if (!written) {
        logger()->error("{} {}: {}", kWriteFailed, path.string(), written.error());
        return std::unexpected(fmt::format("{}: {}", path.string(), written.error()));
    }
    return {};
}

}  // namespace tvk310_exporter::state
