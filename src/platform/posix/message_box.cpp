/*
 * Stands in for the native message box: none exists here, so showing one reports failure.
 */
#include "platform/native_box.hpp"

namespace tvk310_exporter::platform::detail {

bool show_native_box(BoxKind, const std::string&, const std::string&) { return false; }

bool has_native_box() { return false; }

}  // namespace tvk310_exporter::platform::detail
