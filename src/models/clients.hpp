// The clients family: clients with their machines as the tester sends them (read only), and the
// machine records `Device`, `Site`, `Location`, `Manufacturer`, which are also written (pretty
// JSON), compared field by field, and have a debug text.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "json/read_error.hpp"
#include "json/writer.hpp"
#include "models/package.hpp"

namespace tvk310_exporter::models::clients {

struct Site {
    std::string code;
    std::string name;
    bool operator==(const Site&) const = default;
};

struct Location {
    std::string name;
    bool operator==(const Location&) const = default;
};

struct Manufacturer {
    std::string name;
    bool operator==(const Manufacturer&) const = default;
};

struct Device {
    std::string code;
    std::string name;
    std::string serial_number;
    std::string inventory_number;
    std::string additional_information;
    std::int32_t construction_year = 0;
    std::int32_t test_interval_value = 0;
    std::string test_interval_unit;
    std::int32_t auto_test_code = 0;
    bool finished = false;
    Site site;
    Location location;
    Manufacturer manufacturer;
    // Field by field in declaration order.
    bool operator==(const Device&) const = default;
};

struct DeviceHolder {
    Device device;  // key "Device"
};

struct Client {
    std::string code;
    std::string name;
    std::vector<DeviceHolder> device;
};

struct ClientHolder3 {
    Client client;  // key "Client"
};

struct ClientHolder2 {
    std::string type;
    std::vector<ClientHolder3> client_holder;  // key "clientHolder"
};

struct ClientHolder {
    ClientHolder2 client_holder;  // key "ClientHolder"
};

using Package = BasicPackage<ClientHolder>;
using PackageHolder = BasicPackageHolder<ClientHolder>;

// One client package text; nothing but whitespace may follow it.
std::expected<PackageHolder, json::ReadError> read_package(std::string_view text);

// One machine (object or positional form) as a whole text, e.g. a saved machine.
std::expected<Device, json::ReadError> read_device(std::string_view text);
// A JSON array of bare `Device` objects (the machine list of a saved client file).
std::expected<std::vector<Device>, json::ReadError> read_device_list(std::string_view text);

// Writes the machine as an object with its thirteen keys in declaration order.
void write(json::PrettyWriter& writer, const Device& device);
// Pretty text of one machine and of a machine list (an array of bare `Device` objects).
std::string to_pretty_json(const Device& device);
std::string to_pretty_json(const std::vector<Device>& devices);

// Multi-line debug text ("Device {\n    code: \"...\",\n ...}").
std::string debug_text(const Device& device);
std::string debug_text(const Site& site);
std::string debug_text(const Location& location);
std::string debug_text(const Manufacturer& manufacturer);
// The list form: "[", each machine indented by four blanks and followed by ",", "]".
std::string debug_text(const std::vector<Device>& devices);

}  // namespace tvk310_exporter::models::clients
