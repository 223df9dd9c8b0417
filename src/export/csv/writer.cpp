/*
 * Lays CSV records out into an in-memory buffer and writes that buffer to the target through the
 * platform files on flush. Each write_record call first checks the field count, then joins the
 * fields with commas using append_field and ends the record with a line feed. The buffer only
 * grows, so the file holds whatever was buffered at the moment flush is called.
 */
#include "export/csv/writer.hpp"

#include <utility>

#include <fmt/format.h>

namespace tvk310_exporter::exports::csv {

void append_field(std::string& out, std::string_view field) {
    // A field with none of comma, double quote, CR or LF goes out verbatim; any other field is
    // quoted with each inner quote doubled, so a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

CsvWriter::CsvWriter(std::filesystem::path target, std::size_t record_length,
                     platform::Files& files)
    : target_(std::move(target)), record_length_(record_length), files_(&files) {}

std::expected<void, Error> CsvWriter::write_record(std::span<const std::string> fields) {
    // The count is checked before anything is appended, so a refused record leaves the buffer
    // exactly as it was.
    if (fields.size() != record_length_)
        return std::unexpected(Error{fmt::format("Record of {} fields refused: every record has {}",
                                                 fields.size(), record_length_)});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) buffer_.push_back(',');
        append_field(buffer_, fields[i]);
    }
    buffer_.push_back('\n');
    return {};
}

std::expected<void, Error> CsvWriter::flush() {
    // The buffer is not cleared afterwards, so a second flush writes every record again, the new
    // ones included.
    if (auto written = files_->write(target_, buffer_); !written)
        return std::unexpected(Error{written.error()});
    return {};
}

}  // namespace tvk310_exporter::exports::csv
