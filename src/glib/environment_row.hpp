#pragma once
// A row of the environment and environmental-changes tables.
#include <string>

#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400EnvironmentRowObject", registered on the first call.
GType register_environment_row_type();

class EnvironmentRowObject : public RowObject {
  public:
    using Props = name_value::Props;
    static GType get_base_type() { return register_environment_row_type(); }
    // "name" is the name with ":", "value" the value; nothing is translated.
    static Glib::RefPtr<EnvironmentRowObject> create(const std::string& name,
                                                     const std::string& value);

  private:
    explicit EnvironmentRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
