#pragma once
// The CSV writer of the sheet.
//
// Layout rules:
// - fields are separated by a comma; every record ends with a single line feed (no CR);
// - a field is quoted only when it holds a comma, a double quote, a carriage return or a line
//   feed; a double quote inside a quoted field is doubled; nothing else is escaped;
// - bytes are written as given (the sheet is UTF-8), with no byte-order mark;
// - every record has the writer's fixed number of fields; a record of another length is refused
//   and nothing of it is written;
// - records are buffered in memory; `flush` writes the buffer out in one go, replacing the target
//   file whole, so a failed flush leaves the target as it was.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace tvk310_exporter::exports::csv {

// A failure of the writer; the message is shown to the user as it stands.
struct Error {
    std::string message;
};

class CsvWriter {
  public:
    // `files` replaces the target on `flush`.
    CsvWriter(std::filesystem::path target, std::size_t record_length, platform::Files& files);

    std::expected<void, Error> write_record(std::span<const std::string> fields);
    std::expected<void, Error> flush();

    // What has been written so far, as it goes into the file.
    const std::string& text() const { return buffer_; }
    std::size_t record_length() const { return record_length_; }

  private:
    std::filesystem::path target_;
    std::size_t record_length_;
    platform::Files* files_;
    std::string buffer_;
};

// One field as the writer lays it out, appended to `out`.
void append_field(std::string& out, std::string_view field);

}  // namespace tvk310_exporter::exports::csv
