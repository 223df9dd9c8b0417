/*
 * Binds the clients family's public read, write, pretty-text and debug functions to the generic
 * record templates, which work from the field tables included below; each function only forwards
 * its argument. Reading gives the parsed value or a json::ReadError.
 */
#include "models/clients.hpp"

#include "models/fields/clients.hpp"
#include "models/fields/package.hpp"

namespace tvk310_exporter::models::clients {

std::expected<PackageHolder, json::ReadError> read_package(std::string_view text) {
    return record::read_text<PackageHolder>(text);
}

std::expected<Device, json::ReadError> read_device(std::string_view text) {
    return record::read_text<Device>(text);
}

// The list form reads a JSON array of bare Device objects, with no holder or package around them,
// as in the machine block of a saved client file.
std::expected<std::vector<Device>, json::ReadError> read_device_list(std::string_view text) {
    return record::read_text<std::vector<Device>>(text);
}

void write(json::PrettyWriter& writer, const Device& device) {
    record::write_value(writer, device);
}

std::string to_pretty_json(const Device& device) { return record::pretty_text(device); }
std::string to_pretty_json(const std::vector<Device>& devices) {
    return record::pretty_text(devices);
}

std::string debug_text(const Device& device) { return record::debug_string(device); }
std::string debug_text(const Site& site) { return record::debug_string(site); }
std::string debug_text(const Location& location) { return record::debug_string(location); }
std::string debug_text(const Manufacturer& manufacturer) {
    return record::debug_string(manufacturer);
}
std::string debug_text(const std::vector<Device>& devices) { return record::debug_string(devices); }

}  // namespace tvk310_exporter::models::clients
