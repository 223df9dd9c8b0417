#pragma once
// A row of the limits table.
#include "convert/converted.hpp"
#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400MeasurementLimitRowObject", registered on the first call.
GType register_measurement_limit_row_type();

class MeasurementLimitRowObject : public RowObject {
  public:
    using Props = measurement_limit_row::Props;
    static GType get_base_type() { return register_measurement_limit_row_type(); }
    static Glib::RefPtr<MeasurementLimitRowObject> create(const convert::Limit& limit);

  private:
    explicit MeasurementLimitRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
