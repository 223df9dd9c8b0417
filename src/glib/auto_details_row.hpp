#pragma once
// A name and value row of the auto-test and machine information tables.
#include <string>

#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400AutoDetailsRowObject", registered on the first call.
GType register_auto_details_row_type();

class AutoDetailsRowObject : public RowObject {
  public:
    using Props = name_value::Props;
    static GType get_base_type() { return register_auto_details_row_type(); }
    // The name translated (or as written, quotes dropped) with ":"; the value translated, or when
    // no translation knows it, shown as written without its quotes. `value_is_markup` keeps an
    // untranslated value as markup instead.
    static Glib::RefPtr<AutoDetailsRowObject> create(const std::string& name,
                                                     const std::string& value,
                                                     bool value_is_markup = false);

  private:
    explicit AutoDetailsRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
