#include "models/clients.hpp"

#include "models/detail/clients_fields.hpp"
#include "models/detail/record.hpp"

namespace tvk310_exporter::models::clients {

std::expected<PackageHolder, json::ReadError> read_package(std::string_view text) {
  return detail::read_text<PackageHolder>(text);
}

std::expected<Device, json::ReadError> read_device(std::string_view text) {
  return detail::read_text<Device>(text);
}

std::expected<std::vector<Device>, json::ReadError> read_device_list(std::string_view text) {
  return detail::read_text<std::vector<Device>>(text);
}

void write(json::PrettyWriter& writer, const Device& device) {
  detail::write_value(writer, device);
}

std::string to_pretty_json(const Device& device) { return detail::pretty_text(device); }
std::string to_pretty_json(const std::vector<Device>& devices) {
  return detail::pretty_text(devices);
}

std::string debug_text(const Device& device) { return detail::debug_string(device); }
std::string debug_text(const Site& site) { return detail::debug_string(site); }
std::string debug_text(const Location& location) { return detail::debug_string(location); }
std::string debug_text(const Manufacturer& manufacturer) {
  return detail::debug_string(manufacturer);
}
std::string debug_text(const std::vector<Device>& devices) {
  return detail::debug_string(devices);
}

}  // namespace tvk310_exporter::models::clients
