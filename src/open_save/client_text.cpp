#include "open_save/client_file.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "text/utf8.hpp"

namespace tvk310_exporter::open_save {
namespace {

using models::autos::AutoWrapper;
using models::clients::Device;

constexpr std::string_view CLIENT_PREFIX = "Client: ";

// A line break would end the line early and the file would no longer open.
std::string one_line(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

// Drops the CR of every CR LF; other CRs stay.
std::string_view without_crlf(std::string_view text, std::string& buffer) {
    if (text.find("\r\n") == std::string_view::npos) return text;
    buffer.clear();
    buffer.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        buffer.push_back(text[i]);
    }
    return buffer;
}

// Takes the line at the front of `rest` (without its LF).
std::string_view take_line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

// Where the first line that is exactly the separator starts, or npos.
std::size_t find_separator(std::string_view text) {
    for (std::size_t pos = text.find(SEPARATOR); pos != std::string_view::npos;
         pos = text.find(SEPARATOR, pos + 1)) {
        const std::size_t end = pos + SEPARATOR.size();
        if ((pos == 0 || text[pos - 1] == '\n') && (end == text.size() || text[end] == '\n'))
            return pos;
    }
    return std::string_view::npos;
}

}  // namespace

std::string client_file_text(std::string_view client, std::string_view tester,
                             const std::vector<AutoWrapper>& autos,
                             const std::vector<Device>& machines) {
    // The auto tests are nearly all of the file: the two header lines go in front of them in
    // place rather than copying megabytes into a new text.
    std::string out = models::autos::to_pretty_json(autos);
    std::string head;
    head.append(CLIENT_PREFIX).append(one_line(client)).append("\n");
    head.append(one_line(tester)).append("\n");
    out.insert(0, head);
    out.append("\n").append(SEPARATOR).append("\n");
    out.append(models::clients::to_pretty_json(machines));
    return out;
}

std::expected<LoadedClient, std::string> read_client_text(std::string_view raw) {
    raw = text::without_byte_order_mark(raw);
    if (!text::is_valid_utf8(raw)) return std::unexpected("The file is not UTF-8 text");
    if (raw.empty()) return std::unexpected("The file is empty");
    std::string buffer;
    std::string_view rest = without_crlf(raw, buffer);

    const std::string_view first = take_line(rest);
    if (!first.starts_with(CLIENT_PREFIX))
        return std::unexpected(fmt::format("Line 1 does not start with \"{}\"", CLIENT_PREFIX));
    LoadedClient loaded;
    loaded.client = std::string(first.substr(CLIENT_PREFIX.size()));

    std::size_t lines_before = 1;  // lines in front of the auto-test block
    if (!rest.empty()) {
        std::string_view peek = rest;
        const std::string_view line = take_line(peek);
        if (line != "[") {
            loaded.tester = state::QzSerialInfo{std::string(line), {}};
            rest = peek;
            ++lines_before;
        }
    }

    const std::size_t separator = find_separator(rest);
    if (separator == std::string_view::npos)
        return std::unexpected(fmt::format("No line is exactly \"{}\"", SEPARATOR));
    const std::string_view autos_block = rest.substr(0, separator == 0 ? 0 : separator - 1);
    const std::size_t after = separator + SEPARATOR.size() + 1;
    const std::string_view machines_block =
        after < rest.size() ? rest.substr(after) : std::string_view{};

    auto autos = models::autos::read_auto_wrapper_list(autos_block);
    if (!autos) {
        json::ReadError where = autos.error();
        where.line += lines_before;
        return std::unexpected("The auto tests do not read: " + where.to_string());
    }
    loaded.autos = std::move(*autos);
    if (auto machines = models::clients::read_device_list(machines_block))
        loaded.machines = std::move(*machines);
    return loaded;
}

}  // namespace tvk310_exporter::open_save
