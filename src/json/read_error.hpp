// The error of every JSON reading: the message and the line and column where reading stopped
// (line from 1; column counts the bytes of that line read so far, so it names the last byte
// read, or the first byte of a value of the wrong kind).
#pragma once

#include <cstddef>
#include <string>

namespace tvk310_exporter::json {

struct ReadError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;

    // "<message> at line L column C"
    std::string to_string() const;
    bool operator==(const ReadError&) const = default;
};

}  // namespace tvk310_exporter::json
