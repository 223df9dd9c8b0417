#pragma once
// The rows of the memory information and machine information tables: key, value and which of
// the three tables shows the row (the screen's detail rows, the PDF report, the CSV sheet), in
// the order all three show them. The one difference: the screen adds MACHINE_CODE to the memory
// information, taken from the machine.
#include <span>
#include <string>
#include <string_view>

#include "convert/converted.hpp"

namespace tvk310_exporter::convert {

template <class Info>
struct InfoRow {
    std::string_view key;
    std::string (*value)(const Info&);  // null: not held by Info (the row says where it comes from)
    bool screen, report, sheet;
    // A text of the tester's database: the screen shows it as markup (lang::db_text_to_markup).
    bool db_text = false;
};

extern const std::span<const InfoRow<MemoryInfo>> MEMORY_INFO_ROWS;
extern const std::span<const InfoRow<MachineInfo>> MACHINE_INFO_ROWS;

}  // namespace tvk310_exporter::convert
