// The field tables of the clients family (the machine records are also read and written inside
// auto-test wrappers).
#pragma once

#include "models/clients.hpp"
#include "record/record.hpp"

namespace tvk310_exporter::record {

TVK_RECORD(models::clients::Site, TVK_FIELD(code), TVK_FIELD(name));
TVK_RECORD(models::clients::Location, TVK_FIELD(name));
TVK_RECORD(models::clients::Manufacturer, TVK_FIELD(name));
// Device carries thirteen keys; Site, Location and Manufacturer nest as objects under their
// capitalised type names, so a machine reads as {..., "Site": {"code": ..., "name": ...}, ...}.
TVK_RECORD(models::clients::Device, TVK_FIELD(code), TVK_FIELD(name),
           field("serialNumber", "serial_number", &R::serial_number),
           field("inventoryNumber", "inventory_number", &R::inventory_number),
           field("additionalInformation", "additional_information", &R::additional_information),
           field("constructionYear", "construction_year", &R::construction_year),
           field("testIntervalValue", "test_interval_value", &R::test_interval_value),
           field("testIntervalUnit", "test_interval_unit", &R::test_interval_unit),
           field("autoTestCode", "auto_test_code", &R::auto_test_code), TVK_FIELD(finished),
           field("Site", "site", &R::site), field("Location", "location", &R::location),
           field("Manufacturer", "manufacturer", &R::manufacturer));
// Inside a client package each machine is wrapped in a {"Device": ...} holder, whereas saved
// machine lists hold bare Device objects.
TVK_RECORD(models::clients::DeviceHolder, field("Device", "device", &R::device));
TVK_RECORD(models::clients::Client, TVK_FIELD(code), TVK_FIELD(name), TVK_FIELD(device));
TVK_RECORD(models::clients::ClientHolder3, field("Client", "client", &R::client));
// The package nests three levels: ClientHolder holds a ClientHolder2 under "ClientHolder", whose
// "clientHolder" array holds {"Client": ...} objects.
TVK_RECORD(models::clients::ClientHolder2, TVK_FIELD(type),
           field("clientHolder", "client_holder", &R::client_holder));
TVK_RECORD(models::clients::ClientHolder,
           field("ClientHolder", "client_holder", &R::client_holder));

}  // namespace tvk310_exporter::record
