/*
 * Builds the two constant row tables behind MEMORY_INFO_ROWS and MACHINE_INFO_ROWS. Each row pairs
 * a translation key with a captureless lambda that reads its text out of a MemoryInfo or
 * MachineInfo, plus flags choosing the screen, the report and the sheet. The tables are fixed at
 * compile time and reached only through the spans at the end, so a row's place in its array is its
 * display place in every table that shows it.
 */
#include "convert/info_rows.hpp"

#include <array>

namespace tvk310_exporter::convert {
namespace {

using Memory = MemoryInfo;
using Machine = MachineInfo;

// Short names so each row's flags line up as columns: a row spelled Y, N, N appears on the screen
// only.
constexpr bool Y = true, N = false;

// clang-format off
constexpr std::array<InfoRow<Memory>, 11> MEMORY{{
    // key, value; shown on the screen, in the report, in the sheet
    {"MEMORY_CODE",       [](const Memory& m) { return m.memory_code; },                Y, Y, Y},
    {"MEMORY_NAME",       [](const Memory& m) { return m.memory_name; },                Y, Y, Y},
    {"QTY_OF_TEST_STEPS", [](const Memory& m) { return std::to_string(m.step_count); }, Y, Y, Y},
    {"TODO_PASS_FAIL",    [](const Memory& m) { return m.counts; },                     Y, Y, Y},
    {"DATE_FIRST_MEAS",   [](const Memory& m) { return m.first_measurement_date; },     Y, Y, Y},
    {"DATE_LAST_MEAS",    [](const Memory& m) { return m.last_measurement_date; },      Y, Y, Y},
    {"CREATED_BY",        [](const Memory& m) { return m.created_by; },                 Y, Y, Y},
    {"CREATED_ON",        [](const Memory& m) { return m.created_on; },                 Y, Y, Y},
    {"CODE_OF_ORIGINAL",  [](const Memory& m) { return m.from_original; },              Y, Y, Y},
    // The machine's code, or NOT_SPECIFIED without a machine.
    {"MACHINE_CODE",      nullptr,                                                      Y, N, N},
    {"STANDARD",          [](const Memory& m) { return m.standard; },                   Y, Y, Y},
}};

// Every row here is shown in all three tables. ADDITIONAL_INFORMATION alone passes a fourth flag,
// setting db_text so the screen renders that value as markup. A brace list shorter than the
// declared size would pad the array with rows whose key is empty and whose value is null, so the
// size and the list must change together.
constexpr std::array<InfoRow<Machine>, 11> MACHINE{{
    // key, value; shown on the screen, in the report, in the sheet; a database text
    {"DEVICE_CODE",            [](const Machine& m) { return m.machine_code; },           Y, Y, Y},
    {"MACHINE_NAME",           [](const Machine& m) { return m.machine_name; },           Y, Y, Y},
    {"SERIAL_NUMBER",          [](const Machine& m) { return m.serial_number; },          Y, Y, Y},
    {"INVENTORY_NUMBER",       [](const Machine& m) { return m.inventory_number; },       Y, Y, Y},
    {"ADDITIONAL_INFORMATION", [](const Machine& m) { return m.additional_information; },
                                                                                     Y, Y, Y, Y},
    {"CONSTRUCTION_YEAR",      [](const Machine& m) { return m.construction_date; },      Y, Y, Y},
    {"TEST_INTERVAL",          [](const Machine& m) { return m.test_interval; },          Y, Y, Y},
    {"SITE_CODE",              [](const Machine& m) { return m.site_code; },              Y, Y, Y},
    {"SITE_NAME",              [](const Machine& m) { return m.site_name; },              Y, Y, Y},
    {"LOCATION",               [](const Machine& m) { return m.location; },               Y, Y, Y},
    {"MANUFACTURER",           [](const Machine& m) { return m.manufacturer; },           Y, Y, Y},
}};
// clang-format on

}  // namespace

// Views over the arrays above, which have static storage, so the spans stay valid for the whole
// program; their lengths come from the array types.
const std::span<const InfoRow<MemoryInfo>> MEMORY_INFO_ROWS(MEMORY);
const std::span<const InfoRow<MachineInfo>> MACHINE_INFO_ROWS(MACHINE);

}  // namespace tvk310_exporter::convert
