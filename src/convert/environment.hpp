#pragma once
// Environment items (the measured conditions of an auto test or a step) as display rows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/converted.hpp"
#include "convert/order.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::convert {

namespace detail {
inline constexpr std::string_view environment_order[] = {
    "MAINS_SYSTEM",
    "CONNECTION",
    "U_NOM_PHASE_TO_EARTH_L_PE",
    "U_NOM_PHASE_TO_PHASE_L_L",
    "U_NOM_PHASE_TO_EARTH_AUX",
    "FREQUENCY",
    "PROTECTION_CLASS",
    "CAT_RATING",
    "CAT_VOLTAGE",
    "CONTACT_VOLTAGE",
    "MAX_CURRENT",
    "MAX_POWER",
    "PRESSURE",
};
}  // namespace detail

// The display order of environment items.
inline constexpr OrderList ENVIRONMENT_ORDER{detail::environment_order};

using EnvironmentItems = std::vector<models::autos::EnvironmentItem>;

// Copies of the items of an environment, in the order received.
EnvironmentItems copy_items(const models::autos::EnvironmentHolder& environment);

// Stable, by ENVIRONMENT_ORDER; unlisted names are logged and compared as text.
void sort_environment_items(EnvironmentItems& items);
// Unset values ("", "-1", "-1 ...", "-1.…") become the key "NOT_SPECIFIED" of type "ENUM"; an
// unset temperature (-999999999) becomes its translation. Values that are not strings stay.
void normalise_items(EnvironmentItems& items);
// One row per item, in item order: translated name, value with its unit.
std::vector<Parameter> items_to_parameters(const EnvironmentItems& items);

// Sorted, normalised rows of a step's environment.
std::vector<Parameter> convert_step_environment(const ConvertedAuto& converted,
                                                const models::autos::EnvironmentHolder& items);
// Rows of the items in their own order, unset values normalised as above.
std::vector<Parameter> unsorted_environment_rows(const models::autos::EnvironmentHolder& items);
// Nothing when both lists are equal; otherwise the step rows whose value differs from the auto
// row of the same name (in auto-row order), possibly none.
std::optional<std::vector<Parameter>> environment_changes(const std::vector<Parameter>& auto_rows,
                                                          std::vector<Parameter> step_rows);

// Empty for an empty text, else its translation.
std::string tr_non_empty(std::string_view text);
// The translation of a text that a table knows; any other text (a tester's free text, or one
// translated already) as it came, so that a miss is never upper-cased.
std::string tr_if_known(std::string_view text);

}  // namespace tvk310_exporter::convert
