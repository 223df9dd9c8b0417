/*
 * Renders a ReadError as one line naming the message, line and column.
 */
#include "json/read_error.hpp"

#include <fmt/format.h>

namespace tvk310_exporter::json {

std::string ReadError::to_string() const {
    return fmt::format("{} at line {} column {}", message, line, column);
}

}  // namespace tvk310_exporter::json
