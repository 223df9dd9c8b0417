#pragma once
// A row of the sub-results table.
#include <string>
#include <string_view>
#include <utility>

#include "convert/converted.hpp"
#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// Units with their "/" written as backslash and slash, which db_text_to_markup turns into small
// print; looked up by exact text, any other unit is used as it is.
inline constexpr std::pair<std::string_view, std::string_view> ESCAPED_UNITS[] = {
    {"kV/DC", "kV\\/DC"},     {"kV/AC", "kV\\/AC"},
    {"V/DC", "V\\/DC"},       {"V/AC", "V\\/AC"},
    {"V/AC+DC", "V\\/AC+DC"}, {"V/MAX", "V\\/MAX"},
    {"V/P", "V\\/P"},         {"% of U/TEST NOM", "% of U\\/TEST NOM"},
};

constexpr std::string_view escaped_unit(std::string_view unit) {
    for (const auto& [plain, escaped] : ESCAPED_UNITS)
        if (plain == unit) return escaped;
    return unit;
}

// The unit in markup form: its ESCAPED_UNITS entry (or itself) through db_text_to_markup.
std::string unit_markup(std::string_view unit);

// The GType "QZ4400MeasurementResultRowObject", registered on the first call.
GType register_measurement_result_row_type();

class MeasurementResultRowObject : public RowObject {
  public:
    using Props = measurement_result_row::Props;
    static GType get_base_type() { return register_measurement_result_row_type(); }
    // `function` is the step's function code (the raw name), which picks the decimals of a
    // DURATION result.
    static Glib::RefPtr<MeasurementResultRowObject> create(std::string_view function,
                                                           const convert::Measure& measure);

  private:
    explicit MeasurementResultRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
