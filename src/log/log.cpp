/*
 * Keeps one process-wide registry of named spdlog loggers, which all write into a single shared
 * fan-out sink, together with the level given to them. get creates each logger on first request
 * under the registry mutex. Sinks added later reach every logger through the shared fan-out, and
 * level changes go through the stored map.
 */
#include "log/log.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include <spdlog/sinks/dist_sink.h>

namespace tvk310_exporter::log {
namespace {

struct Registry {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanout =
        std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::unordered_map<std::string, std::shared_ptr<spdlog::logger>> loggers;
    spdlog::level::level_enum level = spdlog::level::info;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<spdlog::logger> get(std::string_view target) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loggers.find(std::string(target));
    // A repeated target returns the same logger, so every module naming that target shares one
    // instance.
    if (it != r.loggers.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(target), r.fanout);
    logger->set_level(r.level);
    // Warnings and above flush the sinks immediately rather than waiting.
    logger->flush_on(spdlog::level::warn);
    r.loggers.emplace(std::string(target), logger);
    return logger;
}

// Takes no registry lock, because dist_sink_mt guards its own list of sinks.
void add_sink(spdlog::sink_ptr sink) { registry().fanout->add_sink(std::move(sink)); }

void remove_sink(const spdlog::sink_ptr& sink) { registry().fanout->remove_sink(sink); }

void set_level(spdlog::level::level_enum level) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
    // Updates the loggers that exist now; later ones take r.level when get creates them.
    for (auto& [name, logger] : r.loggers) logger->set_level(level);
}

spdlog::level::level_enum level() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.level;
}

bool set_level_from_env(const char* var) {
    const char* value = std::getenv(var);
    if (value == nullptr) return false;
    std::string name(value);
    // Lower-cased first, so "DEBUG" or "Warning" are accepted. "warning" is then renamed to
    // spdlog's name "warn".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "warning") name = "warn";
    auto lvl = spdlog::level::from_str(name);
    // from_str answers "off" for anything it does not know; only take "off" when it was asked for.
    if (lvl == spdlog::level::off && name != "off") return false;
    // Goes through set_level, so existing and future loggers both get the new level.
    set_level(lvl);
    return true;
}

}  // namespace tvk310_exporter::log
