#pragma once
// Unit texts of setting and environment keys. A key may map to "no unit", which differs from a
// key that the table does not hold at all.
#include <optional>
#include <span>
#include <string_view>

namespace tvk310_exporter::convert {

struct UnitEntry {
    std::string_view key;
    std::optional<std::string_view> unit;
};

class UnitTable {
  public:
    constexpr explicit UnitTable(std::span<const UnitEntry> entries) : entries_(entries) {}
    // The entry of `key` (exact, case-sensitive), or null when the table has none.
    constexpr const UnitEntry* find(std::string_view key) const {
        for (const auto& e : entries_)
            if (e.key == key) return &e;
        return nullptr;
    }
    constexpr std::span<const UnitEntry> entries() const { return entries_; }

  private:
    std::span<const UnitEntry> entries_;
};

namespace detail {
inline constexpr UnitEntry environment_units[] = {
    {"U_NOM_PHASE_TO_EARTH_L_PE", "V"},
    {"U_NOM_PHASE_TO_PHASE_L_L", "V"},
    {"U_NOM_PHASE_TO_EARTH_AUX", "V"},
    {"MAINS_SYSTEM", std::nullopt},
    {"FREQUENCY", std::nullopt},
    {"MAX_POWER", "kW"},
    {"SAFETY_FACTOR", "%"},
    {"MAX_CURRENT", "A"},
    {"CONTACT_VOLTAGE", std::nullopt},
    {"PRESSURE", "bar"},
};

inline constexpr UnitEntry setting_units[] = {
    {"CAT_RATING", std::nullopt},
    {"CAT_VOLTAGE", std::nullopt},
    {"CONTACT_VOLTAGE", std::nullopt},
    {"CURRENT_TEST_LOAD", "A"},
    {"FREQUENCY", std::nullopt},
    {"INSTRUCTION", std::nullopt},
    {"INSTRUCTION_NAME", std::nullopt},
    {"LIMIT_MODE", std::nullopt},
    {"LIMIT_T", "s"},
    {"LIMIT_U", "V"},
    {"MAINS_SYSTEM", std::nullopt},
    {"MAX_CURRENT", "A"},
    {"MAX_POWER", "kW"},
    {"PRESSURE", "bar"},
    {"SAFETY_FACTOR", "%"},
    {"START_PERC", "%"},
    {"TIMER", "s"},
    {"TIME_MODE", "s"},
    {"T_FALL", "s"},
    {"T_I_TRIP", "mA"},
    {"T_ON", "s"},
    {"T_RISE", "s"},
    {"T_U_Start", "V"},
    {"T_U_Stop", "V"},
    {"T_Utestnom", "V"},
    {"U_NOM_PHASE_TO_EARTH_AUX", "V"},
    {"U_NOM_PHASE_TO_EARTH_L_PE", "V"},
    {"U_NOM_PHASE_TO_PHASE_L_L", "V"},
    {"VOLTAGE", "V"},
    {"VOLTAGE_NOM_DC_SUPPLY", "V"},
    {"VOLTAGE_TEST_NOM", "V"},
};
}  // namespace detail

inline constexpr UnitTable ENVIRONMENT_UNITS{detail::environment_units};
inline constexpr UnitTable SETTING_UNITS{detail::setting_units};

}  // namespace tvk310_exporter::convert
