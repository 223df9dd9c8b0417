#pragma once
// Module loggers. Every module logs through `get(target)` with its namespace path as the target
// ("tvk310_exporter::communication::uart"); all loggers write into one shared fan-out sink, so
// start-up (the log file) and tests (a capturing sink) attach sinks once for every module.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

namespace tvk310_exporter::log {

// The logger for `target`, created on first use with the current level.
std::shared_ptr<spdlog::logger> get(std::string_view target);

// A target as a template argument (a literal, a `const char*` or a `std::string_view` constant).
struct Target {
    static constexpr std::size_t CAPACITY = 96;
    char name[CAPACITY] = {};
    std::size_t size = 0;
    constexpr Target(const char* text) : Target(std::string_view(text)) {}
    constexpr Target(std::string_view text) : size(text.size()) {
        if (text.size() > CAPACITY) throw std::length_error("log target too long");
        for (std::size_t i = 0; i < size; ++i) name[i] = text[i];
    }
    constexpr std::string_view view() const { return {name, size}; }
};

// The logger of a module's target, looked up once and kept: a module names it once with
// `constexpr auto& logger = log::of<"tvk310_exporter::convert">;` and logs with `logger()`.
template <Target target>
const std::shared_ptr<spdlog::logger>& of() {
    static const std::shared_ptr<spdlog::logger> logger = get(target.view());
    return logger;
}

// Sinks attached here receive the events of every logger, existing and future.
void add_sink(spdlog::sink_ptr sink);
void remove_sink(const spdlog::sink_ptr& sink);

// Sets the level of every logger, existing and future.
void set_level(spdlog::level::level_enum level);
spdlog::level::level_enum level();

// Reads a level name ("trace", "debug", "info", "warn", "error", "off") from the environment
// variable `var` (SPDLOG_LEVEL) and applies it; returns false when it is unset or unknown.
bool set_level_from_env(const char* var = "SPDLOG_LEVEL");

}  // namespace tvk310_exporter::log
