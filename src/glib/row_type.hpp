#pragma once
// The list-row object types: direct GObject subclasses named "QZ4400" + type name, one text, number
// or flag property per table column, registered from one table (`ROW_TYPES`) by the GObject C API
// so that the type names are exact, with a thin gtkmm wrapper so that list items hand them to C++.
//
// Rows are filled once by their constructors and only read afterwards, on the GTK main thread.
// A property name or value type outside a type's table, or a null text, is a programming error:
// it is logged and the process aborts (no exception may cross GLib's callbacks).
#include <glib-object.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <glibmm/object.h>
#include <glibmm/refptr.h>
#include <glibmm/wrap.h>

namespace tvk310_exporter::glib {

inline constexpr std::string_view TYPE_PREFIX = "QZ4400";
// The declared default of every text property; a fresh object reads "" all the same.
inline constexpr const char* TEXT_DEFAULT = "<Empty>";

enum class PropKind : std::uint8_t { Text, UInt64, Int64, Int32, UInt32, Boolean };

struct PropSpec {
    const char* name;
    PropKind kind;
};

struct RowTypeSpec {
    const char* name;  // without the prefix
    std::span<const PropSpec> props;
};

enum RowTypeIndex : std::size_t {
    AUTO_ROW,
    STEP_ROW,
    AUTO_DETAILS_ROW,
    ENVIRONMENT_ROW,
    POSITION_ROW,
    MEASUREMENT_RESULT_ROW,
    MEASUREMENT_SETTING_ROW,
    MEASUREMENT_LIMIT_ROW,
    ROW_TYPE_COUNT,
};

// One property of the rows whose property table is `Props` (a tag). Constructors, columns and
// readers name the entry, not its text: a property name is written once, and a name that is not
// there, or one of another table, does not build.
template <class Props>
struct Prop : PropSpec {
    constexpr Prop(const char* name, PropKind kind) : PropSpec{name, kind} {}
};

// The property tables, each in the order of its properties (their GObject ids).
namespace auto_row {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> code{"code", Text}, name{"name", Text},
    machinecode{"machinecode", Text}, sitecode{"sitecode", Text}, sitename{"sitename", Text},
    location{"location", Text}, machinename{"machinename", Text}, standard{"standard", Text},
    counts{"counts", Text};
inline constexpr PropSpec ALL[] = {code,     name,        machinecode, sitecode, sitename,
                                   location, machinename, standard,    counts};
}  // namespace auto_row
namespace step_row {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> id{"id", Text}, standard{"standard", Text}, function{"function", Text},
    status{"status", Text}, index{"index", UInt64}, measurement{"measurement", Int64},
    measurementTimestamp{"measurementTimestamp", Text}, hash{"hash", UInt64};
inline constexpr PropSpec ALL[] = {
    id, standard, function, status, index, measurement, measurementTimestamp, hash};
}  // namespace step_row
// The detail, environment and setting rows.
namespace name_value {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> name{"name", Text}, value{"value", Text};
inline constexpr PropSpec ALL[] = {name, value};
}  // namespace name_value
namespace position_row {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> mainPanel{"mainPanel", Text}, subPanel{"subPanel", Text},
    controlPanel{"controlPanel", Text}, testPoint{"testPoint", Text};
inline constexpr PropSpec ALL[] = {mainPanel, subPanel, controlPanel, testPoint};
}  // namespace position_row
namespace measurement_result_row {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> name{"name", Text}, state{"state", Text}, result{"result", Text},
    unit{"unit", Text}, isMain{"isMain", Boolean}, limitNr{"limitNr", Int32};
inline constexpr PropSpec ALL[] = {name, state, result, unit, isMain, limitNr};
}  // namespace measurement_result_row
namespace measurement_limit_row {
using enum PropKind;
struct Props;
inline constexpr Prop<Props> name{"name", Text}, number{"number", UInt32},
    multiplier{"multiplier", Int32}, value{"value", Text}, enabled{"enabled", Text},
    remarks{"remarks", Text};
inline constexpr PropSpec ALL[] = {name, number, multiplier, value, enabled, remarks};
}  // namespace measurement_limit_row

// Indexed by RowTypeIndex.
inline constexpr RowTypeSpec ROW_TYPES[ROW_TYPE_COUNT] = {
    {"AutoRowObject", auto_row::ALL},
    {"StepRowObject", step_row::ALL},
    {"AutoDetailsRowObject", name_value::ALL},
    {"EnvironmentRowObject", name_value::ALL},
    {"PositionRowObject", position_row::ALL},
    {"MeasurementResultRowObject", measurement_result_row::ALL},
    {"MeasurementSettingRowObject", name_value::ALL},
    {"MeasurementLimitRowObject", measurement_limit_row::ALL},
};

// Logs `message` at error level and aborts: for what only a programming error can cause, in code
// that GLib calls (no exception may cross its callbacks).
[[noreturn]] void programming_error(const std::string& message);

// Makes a gtkmm wrapper of a row object of the type.
using WrapFactory = Glib::ObjectBase* (*)(GObject*);

// Registers the type `ROW_TYPES[index]` and its gtkmm wrapper (after initialising gtkmm). Call it
// once per type, from the type's accessor (`register_auto_row_type` and so on), which keeps the
// GType; a type of that name existing already aborts.
GType register_row_type(RowTypeIndex index, WrapFactory wrap);

// A value given to a constructor: the alternatives stand in PropKind order, and the one given
// must be the property's kind.
using PropValue =
    std::variant<std::string, std::uint64_t, std::int64_t, std::int32_t, std::uint32_t, bool>;
struct PropInit {
    const char* name;
    PropValue value;
    bool markup_checked = false;  // a text built from checked parts: make_row leaves it
};

// A new object of the type with the given properties (a new reference).
GObject* new_row(GType type, std::span<const PropInit> values);

// The C++ face of every row object; the eight types derive from it.
class RowObject : public Glib::Object {
  public:
    // Property reads by name; a name the type lacks, or another kind, aborts. The entries of
    // the property tables read the same.
    std::string get_text(const PropSpec& property) const { return get_text(property.name); }
    std::uint64_t get_uint64(const PropSpec& property) const { return get_uint64(property.name); }
    std::int64_t get_int64(const PropSpec& property) const { return get_int64(property.name); }
    std::string get_text(const char* property) const;
    std::uint64_t get_uint64(const char* property) const;
    std::int64_t get_int64(const char* property) const;
    std::int32_t get_int(const char* property) const;
    std::uint32_t get_uint(const char* property) const;
    bool get_bool(const char* property) const;

  protected:
    explicit RowObject(GObject* castitem) : Glib::Object(castitem) {}
};

// Takes the new reference of `object` into its C++ wrapper (T is one of the eight types).
template <class T>
Glib::RefPtr<T> adopt_row(GObject* object) {
    return Glib::make_refptr_for_instance<T>(dynamic_cast<T*>(Glib::wrap_auto(object, false)));
}

template <class T>
Glib::ObjectBase* wrap_row(GObject* object) {
    return new T(object);
}

// Every text that a constructor stores: kept when it is valid Pango markup or holds neither "&"
// nor "<"; otherwise escaped (five escapes, small-print tags kept), so that a markup label never
// refuses it. Bytes that are no UTF-8 become U+FFFD.
std::string markup_safe(std::string text);

// A value for one property entry of a constructor's own table.
template <class Props>
struct Init {
    Prop<Props> prop;
    PropValue value;
    bool markup_checked = false;  // as in PropInit
};

// A new row of T with `values` (at most 16), every text passed through `markup_safe` first.
// More values are a programming error: it aborts, naming the type.
template <class T>
Glib::RefPtr<T> make_row(std::initializer_list<Init<typename T::Props>> values) {
    constexpr std::size_t MOST = 16;
    if (values.size() > MOST)
        programming_error(std::string(g_type_name(T::get_base_type())) + ": " +
                          std::to_string(values.size()) + " values given, at most " +
                          std::to_string(MOST) + " fit");
    PropInit safe[MOST];
    std::size_t n = 0;
    for (const auto& v : values) {
        safe[n] = {v.prop.name, v.value, v.markup_checked};
        auto* text = std::get_if<std::string>(&safe[n].value);
        if (text && !v.markup_checked) *text = markup_safe(std::move(*text));
        ++n;
    }
    return adopt_row<T>(new_row(T::get_base_type(), std::span<const PropInit>(safe, n)));
}

}  // namespace tvk310_exporter::glib
