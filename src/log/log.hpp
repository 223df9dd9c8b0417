#pragma once
// Module loggers. Every module logs under one of the targets of log/targets.hpp, through the
// logger it names once with `log::of`; all loggers write into one shared fan-out sink, so
// start-up (the log file) and tests (a capturing sink) attach sinks once for every module.
#include <memory>
#include <string_view>

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include "log/targets.hpp"

namespace tvk310_exporter::log {

// The logger for `target`, created on first use with the current level.
std::shared_ptr<spdlog::logger> get(std::string_view target);

// The logger of a module's target, looked up once and kept: a module names it once with
// `constexpr auto& logger = log::of<log::target::CONVERT>;` and logs with `logger()`. The target
// is a named constant, not a literal, so that its text stands in log/targets.hpp alone.
template <const std::string_view& target>
const std::shared_ptr<spdlog::logger>& of() {
    static const std::shared_ptr<spdlog::logger> logger = get(target);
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
