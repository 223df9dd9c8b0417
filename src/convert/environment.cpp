/*
 * Turns environment items into display rows in fixed stages: copy, optionally sort, normalise
 * unset values, then translate names and attach units. The auto test's rows and each step's rows
 * are built this way. environment_changes then pairs the two lists by translated name to find the
 * values a step changed.
 */
#include "convert/environment.hpp"

#include "convert/format.hpp"
#include "convert/units.hpp"
#include "lang/lookup.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::convert {
namespace {

constexpr auto& logger = log::of<log::target::CONVERT>;

// Catches -1 alone and -1 with a unit or a decimal part, such as -1 V or -1.0. -10 is not unset,
// because the character after -1 must be a space or a dot.
bool unset_value(const std::string& v) {
    return v.empty() || v == "-1" || v.starts_with("-1 ") || v.starts_with("-1.");
}

}  // namespace

EnvironmentItems copy_items(const models::autos::EnvironmentHolder& environment) {
    EnvironmentItems items;
    items.reserve(environment.items.size());
    for (const auto& holder : environment.items) items.push_back(holder.item);
    return items;
}

void sort_environment_items(EnvironmentItems& items) {
    insertion_sort(items, [](const models::autos::EnvironmentItem& a,
                             const models::autos::EnvironmentItem& b) {
        return compare_by_order(ENVIRONMENT_ORDER, a.name, b.name);
    });
}

void normalise_items(EnvironmentItems& items) {
    for (auto& item : items) {
        // Numbers skip this check, which is why items_to_parameters tests for -1 again.
        if (!item.value.is_string()) continue;
        const auto& text = item.value.get_ref<const std::string&>();
        if (item.name == "TEMPERATURE") {
            // Only this exact text counts as an unset temperature; the continue keeps a -1
            // temperature away from the general rule.
            if (text == "-999999999") item.value = lang::tr("NOT_SPECIFIED");
            continue;
        }
        if (unset_value(text)) {
            // The key is stored rather than its translation; the ENUM type makes
            // items_to_parameters translate it once.
            item.value = "NOT_SPECIFIED";
            item.type = "ENUM";
        }
    }
}

std::vector<Parameter> items_to_parameters(const EnvironmentItems& items) {
    std::vector<Parameter> rows;
    rows.reserve(items.size());
    for (const auto& item : items) {
        const std::string s = value_to_string(item.value);
        Parameter row;
        if (item.type == "ENUM") {
            row.value = lang::tr(s);
        } else if (const UnitEntry* entry = ENVIRONMENT_UNITS.find(item.name)) {
            if (!entry->unit)
                row.value = s;
            else if (s == "-1")
                row.value = lang::tr("NOT_SPECIFIED");
            else
                row.value = s + " " + std::string(*entry->unit);
        } else {
            // A measured condition without a unit rule: shown as it came, never hidden.
            logger()->error("Missing units for environment item {}", item.name);
            row.value = s;
        }
        row.raw_name = item.name;
        row.name = lang::tr(item.name);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Parameter> convert_step_environment(const ConvertedAuto&,
                                                const models::autos::EnvironmentHolder& items) {
    auto copies = copy_items(items);
    sort_environment_items(copies);
    normalise_items(copies);
    return items_to_parameters(copies);
}

std::vector<Parameter> unsorted_environment_rows(const models::autos::EnvironmentHolder& items) {
    // Unset markers as the auto test's rows have them, or an unset value shows as a change.
    auto copies = copy_items(items);
    normalise_items(copies);
    return items_to_parameters(copies);
}

std::optional<std::vector<Parameter>> environment_changes(const std::vector<Parameter>& auto_rows,
                                                          std::vector<Parameter> step_rows) {
    // Lists that differ only in order, or only in rows one side lacks, give an empty list rather
    // than nothing. Rows pair by translated name, using the first match only.
    if (auto_rows == step_rows) return std::nullopt;
    std::vector<Parameter> changes;
    for (const auto& auto_row : auto_rows)
        for (const auto& step_row : step_rows)
            if (step_row.name == auto_row.name) {
                if (step_row.value != auto_row.value) changes.push_back(step_row);
                break;
            }
    return changes;
}

std::string tr_non_empty(std::string_view text) {
    if (text.empty()) return {};
    return lang::tr(text);
}

std::string tr_if_known(std::string_view text) {
    if (!lang::try_tr(text)) return std::string(text);
    return tr_non_empty(text);
}

}  // namespace tvk310_exporter::convert
