/*
 * Registers the eight list-row GObject types of ROW_TYPES, builds their objects and reads their
 * properties back. register_row_type fills the TypeInfo at its index, registers the GType with
 * that index's callbacks from CALLBACKS, reserves one Slot per property as instance-private data
 * and ties the type to its gtkmm wrapper; class_init later installs one GParamSpec per table
 * entry, with ids from 1. new_row checks each name and kind against the type's table before
 * g_object_new_with_properties, so set_property only stores into slots, get_property and the
 * RowObject readers read them, and finalize frees the texts. markup_safe prepares texts for markup
 * labels, and every mismatch ends in programming_error.
 */
#include "glib/row_type.hpp"

#include <pango/pango.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glibmm/wrap.h>
#include <gtkmm/init.h>

#include "convert/format.hpp"
#include "lang/lookup.hpp"
#include "lang/text.hpp"
#include "log/console.hpp"
#include "log/log.hpp"

namespace tvk310_exporter::glib {
namespace {

constexpr auto& logger = log::of<log::target::GLIB>;

// Formats the message and hands it to programming_error, so it never returns; used where GLib
// calls into this code and no exception may leave.
template <class... Args>
[[noreturn]] void fault(fmt::format_string<Args...> format, Args&&... args) {
    programming_error(fmt::format(format, std::forward<Args>(args)...));
}

// One field of the private structure; which member is live follows the property's kind.
union Slot {
    char* text;  // null reads as the empty text
    guint64 u64;
    gint64 i64;
    gint i32;
    guint u32;
    gboolean flag;
};

// The GValue type GObject carries for each kind; set_property compares incoming values against it.
// The final return is reached only for a value outside the enum.
GType value_type(PropKind kind) {
    switch (kind) {
        case PropKind::Text:
            return G_TYPE_STRING;
        case PropKind::UInt64:
            return G_TYPE_UINT64;
        case PropKind::Int64:
            return G_TYPE_INT64;
        case PropKind::Int32:
            return G_TYPE_INT;
        case PropKind::UInt32:
            return G_TYPE_UINT;
        case PropKind::Boolean:
            return G_TYPE_BOOLEAN;
    }
    return G_TYPE_INVALID;
}

// What registration and the class keep per type. Written before the first object exists, only
// read afterwards.
struct TypeInfo {
    const RowTypeSpec* table = nullptr;
    std::string type_name;
    GType type = 0;
    // First the value from g_type_add_instance_private; class_init then converts it in place to
    // the offset from the instance start that slots_of adds.
    gint private_offset = 0;
    // The G_TYPE_OBJECT class, set in class_init and used to chain constructed, dispose and
    // finalize.
    GObjectClass* parent_class = nullptr;
    std::vector<GParamSpec*> pspecs;  // slot 0 empty; built once, kept for the process
};

// A function-local static, so the table exists before any registration whatever the order of
// static initialisation; indexed by RowTypeIndex.
std::array<TypeInfo, ROW_TYPE_COUNT>& infos() {
    static std::array<TypeInfo, ROW_TYPE_COUNT> table;
    return table;
}

// The private area seen as an array of Slot in table order: slot i belongs to the property with id
// i + 1.
Slot* slots_of(const TypeInfo& info, GObject* object) {
    return static_cast<Slot*>(G_STRUCT_MEMBER_P(object, info.private_offset));
}

// The property of `prop_id` after checking that it is the one GObject means.
const PropSpec& checked_prop(const TypeInfo& info, guint prop_id, GParamSpec* pspec) {
    // Ids are 1-based as installed in class_init, so id 0 and ids past the table are refused, and
    // the pspec must be the very pointer installed. Example: "value" of a name_value row has id 2
    // and maps to props[1].
    if (prop_id == 0 || prop_id >= info.pspecs.size() || info.pspecs[prop_id] != pspec)
        fault("{}: no property \"{}\"", info.type_name, pspec ? pspec->name : "(null)");
    return info.table->props[prop_id - 1];
}

// GObject's callbacks know only the class, so each type gets its own instantiation that reaches
// its TypeInfo directly.
template <std::size_t I>
struct Callbacks {
    // Each Callbacks<I> reaches only infos()[I], which is how one callback body serves one type.
    static TypeInfo& info() { return infos()[I]; }

    static void set_property(GObject* object, guint prop_id, const GValue* value,
                             GParamSpec* pspec) {
        const TypeInfo& ti = info();
        const PropSpec& prop = checked_prop(ti, prop_id, pspec);
        // Only the exact GValue type of the property is accepted; no conversion between the
        // integer kinds takes place.
        if (G_VALUE_TYPE(value) != value_type(prop.kind))
            fault("{}: property \"{}\" given a {}", ti.type_name, prop.name,
                  g_type_name(G_VALUE_TYPE(value)));
        Slot& slot = slots_of(ti, object)[prop_id - 1];
        switch (prop.kind) {
            case PropKind::Text: {
                const char* text = g_value_get_string(value);
                if (text == nullptr)
                    fault("{}: property \"{}\" given no text", ti.type_name, prop.name);
                // The copy is made before the old text is freed, so a value pointing into the old
                // text is still readable while it is copied.
                char* old = slot.text;
                slot.text = g_strdup(text);
                g_free(old);
                break;
            }
            case PropKind::UInt64:
                slot.u64 = g_value_get_uint64(value);
                break;
            case PropKind::Int64:
                slot.i64 = g_value_get_int64(value);
                break;
            case PropKind::Int32:
                slot.i32 = g_value_get_int(value);
                break;
            case PropKind::UInt32:
                slot.u32 = g_value_get_uint(value);
                break;
            case PropKind::Boolean:
                slot.flag = g_value_get_boolean(value);
                break;
        }
    }

    static void get_property(GObject* object, guint prop_id, GValue* value, GParamSpec* pspec) {
        const TypeInfo& ti = info();
        const PropSpec& prop = checked_prop(ti, prop_id, pspec);
        const Slot& slot = slots_of(ti, object)[prop_id - 1];
        switch (prop.kind) {
            case PropKind::Text:
                // A slot never set is still null from instance_init and reads as "", not as
                // TEXT_DEFAULT.
                g_value_set_string(value, slot.text ? slot.text : "");
                break;
            case PropKind::UInt64:
                g_value_set_uint64(value, slot.u64);
                break;
            case PropKind::Int64:
                g_value_set_int64(value, slot.i64);
                break;
            case PropKind::Int32:
                g_value_set_int(value, slot.i32);
                break;
            case PropKind::UInt32:
                g_value_set_uint(value, slot.u32);
                break;
            case PropKind::Boolean:
                g_value_set_boolean(value, slot.flag);
                break;
        }
    }

    // constructed and dispose add nothing; they only chain to the parent class.
    static void constructed(GObject* object) {
        if (info().parent_class->constructed) info().parent_class->constructed(object);
    }

    static void dispose(GObject* object) {
        if (info().parent_class->dispose) info().parent_class->dispose(object);
    }

    // The slots live in private memory the parent class knows nothing of, so each text is freed
    // and nulled here before chaining on.
    static void finalize(GObject* object) {
        const TypeInfo& ti = info();
        Slot* slots = slots_of(ti, object);
        for (std::size_t i = 0; i < ti.table->props.size(); ++i)
            if (ti.table->props[i].kind == PropKind::Text)
                g_free(std::exchange(slots[i].text, nullptr));
        if (ti.parent_class->finalize) ti.parent_class->finalize(object);
    }

    // Runs once, when the class is first needed (at the latest the first g_object_new), after
    // register_row_type has set table and private_offset.
    static void class_init(gpointer klass, gpointer) {
        TypeInfo& ti = info();
        g_type_class_adjust_private_offset(klass, &ti.private_offset);
        auto* object_class = G_OBJECT_CLASS(klass);
        object_class->finalize = finalize;
        ti.parent_class = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
        if (ti.parent_class == nullptr) fault("{}: no parent class", ti.type_name);
        object_class->set_property = set_property;
        object_class->get_property = get_property;
        object_class->constructed = constructed;
        object_class->dispose = dispose;

        // Entry 0 stays null because GObject reserves property id 0; the table's entry i - 1 then
        // gets id i, matching checked_prop and slots_of.
        ti.pspecs.assign(1, nullptr);
        for (const PropSpec& prop : ti.table->props) {
            constexpr auto flags = G_PARAM_READWRITE;
            const char* n = prop.name;
            GParamSpec* param = nullptr;
            switch (prop.kind) {
                case PropKind::Text:
                    param = g_param_spec_string(n, n, n, TEXT_DEFAULT, flags);
                    break;
                case PropKind::UInt64:
                    param = g_param_spec_uint64(n, n, n, 0, G_MAXUINT64, 0, flags);
                    break;
                case PropKind::Int64:
                    param = g_param_spec_int64(n, n, n, G_MININT64, G_MAXINT64, 0, flags);
                    break;
                case PropKind::Int32:
                    param = g_param_spec_int(n, n, n, G_MININT, G_MAXINT, 0, flags);
                    break;
                case PropKind::UInt32:
                    param = g_param_spec_uint(n, n, n, 0, G_MAXUINT, 0, flags);
                    break;
                case PropKind::Boolean:
                    param = g_param_spec_boolean(n, n, n, FALSE, flags);
                    break;
            }
            ti.pspecs.push_back(param);
        }
        g_object_class_install_properties(object_class, static_cast<guint>(ti.pspecs.size()),
                                          ti.pspecs.data());
    }

    // Zeroing makes every text null, every number 0 and every flag false until set_property stores
    // a value.
    static void instance_init(GTypeInstance* instance, gpointer) {
        const TypeInfo& ti = info();
        Slot* slots = slots_of(ti, G_OBJECT(instance));
        std::memset(slots, 0, sizeof(Slot) * ti.table->props.size());
    }
};

struct CallbackSet {
    GClassInitFunc class_init;
    GInstanceInitFunc instance_init;
};

// Expands to one class_init and instance_init pair per index 0 to ROW_TYPE_COUNT - 1, so
// CALLBACKS[index] always belongs to infos()[index].
template <std::size_t... I>
constexpr std::array<CallbackSet, sizeof...(I)> make_callbacks(std::index_sequence<I...>) {
    return {CallbackSet{Callbacks<I>::class_init, Callbacks<I>::instance_init}...};
}
constexpr auto CALLBACKS = make_callbacks(std::make_index_sequence<ROW_TYPE_COUNT>());

std::mutex& registration_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// The log is flushed before the abort so that the message is not lost; it is also printed to the
// console.
void programming_error(const std::string& message) {
    logger()->error("{}", message);
    logger()->flush();
    log::print_err(message);
    std::abort();
}

GType register_row_type(RowTypeIndex index, WrapFactory wrap) {
    // The index picks the TypeInfo, ROW_TYPES entry and CALLBACKS pair, so any value past the
    // table aborts first.
    if (index >= ROW_TYPE_COUNT) fault("no row type {}", static_cast<std::size_t>(index));
    // gtkmm's wrapper table is one process-wide vector: every registration goes through here.
    std::lock_guard lock(registration_mutex());
    TypeInfo& ti = infos()[index];
    ti.table = &ROW_TYPES[index];
    ti.type_name = fmt::format("{}{}", TYPE_PREFIX, ti.table->name);
    // A second registration of the same name aborts here instead of reaching
    // g_type_register_static_simple.
    if (g_type_from_name(ti.type_name.c_str()) != 0) fault("type {} exists already", ti.type_name);
    // The class and instance sizes are those of plain GObject: the property values live only in
    // the private data added next.
    const GType type = g_type_register_static_simple(
        G_TYPE_OBJECT, g_intern_string(ti.type_name.c_str()), sizeof(GObjectClass),
        CALLBACKS[index].class_init, sizeof(GObject), CALLBACKS[index].instance_init,
        static_cast<GTypeFlags>(0));
    // One Slot per property; this must happen before the class is first initialised, which
    // registration alone does not trigger.
    ti.private_offset = g_type_add_instance_private(type, sizeof(Slot) * ti.table->props.size());
    if (type == 0 || !G_TYPE_IS_OBJECT(type)) fault("type {} not registered", ti.type_name);
    ti.type = type;
    Gtk::init_gtkmm_internals();  // sets up the wrapper table
    Glib::wrap_register(type, wrap);
    return type;
}

GObject* new_row(GType type, std::span<const PropInit> values) {
    // The names and values sit in fixed stack arrays of this size, so a longer span aborts before
    // anything is written.
    constexpr std::size_t MOST = 16;
    if (values.size() > MOST) fault("{} values for one row", values.size());
    const char* names[MOST];
    GValue gvalues[MOST] = {};
    // GObject would only warn about these and go on; here they stop the program. Checked
    // against the type's own table, which needs no lock, unlike GObject's property pool.
    const TypeInfo* info = nullptr;
    for (const TypeInfo& candidate : infos())
        if (candidate.type == type && type != 0) info = &candidate;
    if (info == nullptr) fault("{} is no row type", g_type_name(type));
    std::size_t next = 0;  // constructors give the properties in table order
    for (std::size_t i = 0; i < values.size(); ++i) {
        names[i] = values[i].name;
        const auto props = info->table->props;
        // Constructors give properties in table order, so the entry after the last match is tried
        // first and the whole table is searched only when that fails. Example: name_value with
        // "name" then "value" matches at 0, then at 1.
        std::size_t at = next < props.size() && std::strcmp(props[next].name, names[i]) == 0
                             ? next
                             : props.size();
        for (std::size_t j = 0; at == props.size() && j < props.size(); ++j)
            if (std::strcmp(props[j].name, names[i]) == 0) at = j;
        if (at == props.size()) fault("{}: no property \"{}\"", info->type_name, names[i]);
        // The variant's alternatives stand in PropKind order, so its index equals the kind it
        // holds.
        if (props[at].kind != static_cast<PropKind>(values[i].value.index()))
            fault("{}: property \"{}\" given a value of another type", info->type_name, names[i]);
        next = at + 1;
        GValue& v = gvalues[i];
        std::visit(
            [&v](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::string>) {
                    g_value_init(&v, G_TYPE_STRING);
                    // The text is not copied here; it lives in `values`, which outlives
                    // g_object_new_with_properties, and set_property makes its own copy.
                    g_value_set_static_string(&v, x.c_str());
                } else if constexpr (std::is_same_v<X, std::uint64_t>) {
                    g_value_init(&v, G_TYPE_UINT64);
                    g_value_set_uint64(&v, x);
                } else if constexpr (std::is_same_v<X, std::int64_t>) {
                    g_value_init(&v, G_TYPE_INT64);
                    g_value_set_int64(&v, x);
                } else if constexpr (std::is_same_v<X, std::int32_t>) {
                    g_value_init(&v, G_TYPE_INT);
                    g_value_set_int(&v, x);
                } else if constexpr (std::is_same_v<X, std::uint32_t>) {
                    g_value_init(&v, G_TYPE_UINT);
                    g_value_set_uint(&v, x);
                } else {
                    g_value_init(&v, G_TYPE_BOOLEAN);
                    g_value_set_boolean(&v, x);
                }
            },
            values[i].value);
    }
    GObject* object =
        g_object_new_with_properties(type, static_cast<guint>(values.size()), names, gvalues);
    // Every GValue was initialised in the loop above, so each one is unset once the object exists.
    for (std::size_t i = 0; i < values.size(); ++i) g_value_unset(&gvalues[i]);
    return object;
}

namespace {
// g_object_get writes through &out as the type it finds, so the property's value type is checked
// against T's GType first; a mismatch or an unknown name aborts.
template <class T>
T read_property(const Glib::Object& row, const char* property, GType type) {
    GObject* object = const_cast<GObject*>(row.gobj());
    GParamSpec* pspec = g_object_class_find_property(G_OBJECT_GET_CLASS(object), property);
    if (pspec == nullptr || pspec->value_type != type)
        fault("{}: no {} property \"{}\"", G_OBJECT_TYPE_NAME(object), g_type_name(type), property);
    T out{};
    g_object_get(object, property, &out, nullptr);
    return out;
}
}  // namespace

std::string RowObject::get_text(const char* property) const {
    // g_object_get hands out a newly allocated copy of a string, which is freed once copied into
    // the std::string; null becomes "".
    char* text = read_property<char*>(*this, property, G_TYPE_STRING);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}
std::uint64_t RowObject::get_uint64(const char* property) const {
    return read_property<guint64>(*this, property, G_TYPE_UINT64);
}
std::int64_t RowObject::get_int64(const char* property) const {
    return read_property<gint64>(*this, property, G_TYPE_INT64);
}
std::int32_t RowObject::get_int(const char* property) const {
    return read_property<gint>(*this, property, G_TYPE_INT);
}
std::uint32_t RowObject::get_uint(const char* property) const {
    return read_property<guint>(*this, property, G_TYPE_UINT);
}
bool RowObject::get_bool(const char* property) const {
    // gboolean is an int, so any value other than FALSE reads as true.
    return read_property<gboolean>(*this, property, G_TYPE_BOOLEAN) != FALSE;
}

// Tries the cheapest acceptable form first: the text unchanged, then escape_minimal's result if
// that parses as markup, and lang::escape_markup as the last resort.
std::string markup_safe(std::string text) {
    // Bytes that are no UTF-8 make a label refuse the whole text: they become U+FFFD.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        text = valid;
        g_free(valid);
    }
    // Without "&" or "<" there is no markup to parse, so the text is returned without calling
    // Pango.
    if (text.find_first_of("&<") == std::string::npos) return text;
    if (pango_parse_markup(text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr, nullptr,
                           nullptr))
        return text;
    std::string escaped = convert::escape_minimal(text);
    // A small-print tag without its partner still spoils the escaped text.
    if (pango_parse_markup(escaped.data(), static_cast<int>(escaped.size()), 0, nullptr, nullptr,
                           nullptr, nullptr))
        return escaped;
    // Reached when even the minimally escaped text is no valid markup.
    return lang::escape_markup(text);
}

}  // namespace tvk310_exporter::glib
