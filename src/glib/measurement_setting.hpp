#pragma once
// A row of the test-parameter table.
#include <string>

#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400MeasurementSettingRowObject", registered on the first call.
GType register_measurement_setting_row_type();

class MeasurementSettingRowObject : public RowObject {
  public:
    using Props = name_value::Props;
    static GType get_base_type() { return register_measurement_setting_row_type(); }
    // Name with ":" and value; with a colour both are put in a span of that colour.
    static Glib::RefPtr<MeasurementSettingRowObject> create(const std::string& name,
                                                            const std::string& value,
                                                            const std::string& colour);

  private:
    explicit MeasurementSettingRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
