#pragma once
// The one row of the position table: four texts shown as written (tr("NOT_SPECIFIED") when empty).
#include <string>

#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400PositionRowObject", registered on the first call.
GType register_position_row_type();

class PositionRowObject : public RowObject {
  public:
    using Props = position_row::Props;
    static GType get_base_type() { return register_position_row_type(); }
    static Glib::RefPtr<PositionRowObject> create(const std::string& main_panel,
                                                  const std::string& sub_panel,
                                                  const std::string& control_panel,
                                                  const std::string& test_point);

  private:
    explicit PositionRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
