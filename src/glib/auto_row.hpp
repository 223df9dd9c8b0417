#pragma once
// A row of the auto-test list.
#include <string>

#include "glib/row_type.hpp"
#include "models/autos.hpp"

namespace tvk310_exporter::glib {

// The GType "QZ4400AutoRowObject", registered on the first call.
GType register_auto_row_type();

class AutoRowObject : public RowObject {
  public:
    using Props = auto_row::Props;
    static GType get_base_type() { return register_auto_row_type(); }
    // The nine texts as they are shown; empty ones read tr("NOT_SPECIFIED"), the standard is
    // translated after that.
    static Glib::RefPtr<AutoRowObject> create(std::string code, std::string name,
                                              std::string machine_code, std::string site_code,
                                              std::string site_name, std::string location,
                                              std::string machine_name, std::string standard,
                                              std::string counts);
    // The auto test and its machine; their texts are shown as written, never as markup.
    static Glib::RefPtr<AutoRowObject> from_wrapper(const models::autos::AutoWrapper& wrapper);

  private:
    explicit AutoRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
