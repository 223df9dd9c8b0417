// The eight row types as GObject sees them: names, property lists, specifications, fresh values.
#include "glib/row_type.hpp"

#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "glib/auto_details_row.hpp"
#include "glib/auto_row.hpp"
#include "glib/environment_row.hpp"
#include "glib/measurement_limit.hpp"
#include "glib/measurement_result.hpp"
#include "glib/measurement_setting.hpp"
#include "glib/position.hpp"
#include "glib/step_row.hpp"

namespace tvk310_exporter::glib {
namespace {

// One row type's expectations: the function that registers or returns its GType, the type name
// GObject must report, and its properties in the order the class lists them, each with the value
// type it must hold.
struct Expected {
    GType (*accessor)();
    const char* type_name;
    std::vector<std::pair<std::string, GType>> props;
};

// The table is a function-local static, so the language initialises it once even when the eight
// threads of the race test reach it together. The order of each props list matters: the property
// test checks that the i-th listed property has id i + 1.
const std::vector<Expected>& expected_types() {
    const GType S = G_TYPE_STRING;
    static const std::vector<Expected> types = {
        {register_auto_row_type,
         "QZ4400AutoRowObject",
         {{"code", S},
          {"name", S},
          {"machinecode", S},
          {"sitecode", S},
          {"sitename", S},
          {"location", S},
          {"machinename", S},
          {"standard", S},
          {"counts", S}}},
        {register_auto_details_row_type, "QZ4400AutoDetailsRowObject", {{"name", S}, {"value", S}}},
        {register_environment_row_type, "QZ4400EnvironmentRowObject", {{"name", S}, {"value", S}}},
        {register_position_row_type,
         "QZ4400PositionRowObject",
         {{"mainPanel", S}, {"subPanel", S}, {"controlPanel", S}, {"testPoint", S}}},
        {register_step_row_type,
         "QZ4400StepRowObject",
         {{"id", S},
          {"standard", S},
          {"function", S},
          {"status", S},
          {"index", G_TYPE_UINT64},
          {"measurement", G_TYPE_INT64},
          {"measurementTimestamp", S},
          {"hash", G_TYPE_UINT64}}},
        {register_measurement_result_row_type,
         "QZ4400MeasurementResultRowObject",
         {{"name", S},
          {"state", S},
          {"result", S},
          {"unit", S},
          {"isMain", G_TYPE_BOOLEAN},
          {"limitNr", G_TYPE_INT}}},
        {register_measurement_setting_row_type,
         "QZ4400MeasurementSettingRowObject",
         {{"name", S}, {"value", S}}},
        {register_measurement_limit_row_type,
         "QZ4400MeasurementLimitRowObject",
         {{"name", S},
          {"number", G_TYPE_UINT},
          {"multiplier", G_TYPE_INT},
          {"value", S},
          {"enabled", S},
          {"remarks", S}}},
    };
    return types;
}

// Each instance of this fixture receives one Expected row from expected_types() as its parameter.
class RowTypes : public ::testing::TestWithParam<Expected> {};

TEST_P(RowTypes, NameParentAndPropertiesInOrder) {
    const Expected& e = GetParam();
    // This first call may be the one that registers the type; every later check reads the GType it
    // returned.
    const GType type = e.accessor();
    EXPECT_EQ(std::string(g_type_name(type)), e.type_name);
    EXPECT_EQ(g_type_parent(type), G_TYPE_OBJECT);
    EXPECT_FALSE(G_TYPE_IS_ABSTRACT(type));
    guint n_interfaces = 0;
    // g_type_interfaces returns a newly allocated array; only its length is kept, so the array is
    // freed at once.
    g_free(g_type_interfaces(type, &n_interfaces));
    EXPECT_EQ(n_interfaces, 0u);
    guint n_signals = 0;
    g_free(g_signal_list_ids(type, &n_signals));
    EXPECT_EQ(n_signals, 0u);

    // Class and instance sizes equal those of plain GObject, so the row types add no fields of
    // their own to either struct.
    GTypeQuery query;
    g_type_query(type, &query);
    EXPECT_EQ(query.class_size, sizeof(GObjectClass));
    EXPECT_EQ(query.instance_size, sizeof(GObject));

    // Taking a class reference makes sure the class is initialised and its properties are
    // installed before they are listed; the reference is dropped at the end of the test.
    auto* klass = static_cast<GObjectClass*>(g_type_class_ref(type));
    guint n = 0;
    // GObject itself installs no properties, so the listed count must equal the length of the
    // expected list.
    GParamSpec** specs = g_object_class_list_properties(klass, &n);
    // ASSERT rather than EXPECT: on a count mismatch the test stops here, so the loop never
    // indexes e.props past its end.
    ASSERT_EQ(n, e.props.size());
    for (guint i = 0; i < n; ++i) {
        SCOPED_TRACE(e.props[i].first);
        GParamSpec* p = specs[i];
        EXPECT_EQ(std::string(p->name), e.props[i].first);
        // Ids start at 1 and follow the listed order. For example, the step row's "index" is its
        // fifth property and must have id 5.
        EXPECT_EQ(p->param_id, i + 1);
        EXPECT_EQ(p->value_type, e.props[i].second);
        // Exact equality: no flag may be added to plain read-write, not even a construct or
        // static-string flag.
        EXPECT_EQ(p->flags, G_PARAM_READWRITE);
        EXPECT_STREQ(g_param_spec_get_nick(p), p->name);
        EXPECT_STREQ(g_param_spec_get_blurb(p), p->name);
        EXPECT_EQ(p->owner_type, type);
        if (p->value_type == G_TYPE_STRING) {
            // The string default is "<Empty>", yet the next test expects a fresh object to read
            // "", so a new row's stored text is not taken from the spec default.
            EXPECT_STREQ(G_PARAM_SPEC_STRING(p)->default_value, "<Empty>");
        }
    }
    g_free(specs);
    g_type_class_unref(klass);
}

TEST_P(RowTypes, FreshObjectReadsEmptyZeroAndFalse) {
    const Expected& e = GetParam();
    // An empty initialiser list: every property keeps whatever the type gives a new instance.
    GObject* object = new_row(e.accessor(), {});
    for (const auto& [name, type] : e.props) {
        SCOPED_TRACE(name);
        GValue value = G_VALUE_INIT;
        // A GValue must be initialised with the property's type before g_object_get_property can
        // fill it; g_value_unset below releases any string it copied.
        g_value_init(&value, type);
        g_object_get_property(object, name.c_str(), &value);
        if (type == G_TYPE_STRING) {
            EXPECT_STREQ(g_value_get_string(&value), "");
        }
        if (type == G_TYPE_UINT64) {
            EXPECT_EQ(g_value_get_uint64(&value), 0u);
        }
        if (type == G_TYPE_INT64) {
            EXPECT_EQ(g_value_get_int64(&value), 0);
        }
        if (type == G_TYPE_INT) {
            EXPECT_EQ(g_value_get_int(&value), 0);
        }
        if (type == G_TYPE_UINT) {
            EXPECT_EQ(g_value_get_uint(&value), 0u);
        }
        if (type == G_TYPE_BOOLEAN) {
            EXPECT_FALSE(g_value_get_boolean(&value));
        }
        g_value_unset(&value);
    }
    g_object_unref(object);
}

// The second call must return the same id, and the type system must find it under the expected
// name, so the type is registered once and under that name.
TEST_P(RowTypes, OneTypeFromTwoCalls) {
    const Expected& e = GetParam();
    const GType first = e.accessor();
    EXPECT_EQ(e.accessor(), first);
    EXPECT_EQ(g_type_from_name(e.type_name), first);
}

// The test name is the type name from its seventh character on, so "QZ4400AutoRowObject" becomes
// "AutoRowObject". All eight names share that six-character prefix, and what remains is unique.
INSTANTIATE_TEST_SUITE_P(EveryRowType, RowTypes, ::testing::ValuesIn(expected_types()),
                         [](const auto& info) { return std::string(info.param.type_name + 6); });

// Its own process, so that no type is registered before the threads race for them.
TEST(RowTypeRegistration, RacingFirstRequestsRegisterEachTypeOnce) {
    // With the default fast style, the forked child would inherit every type that earlier tests in
    // the parent had already registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the binary afresh
    // The child passes only by exiting with code 0; the empty pattern places no demand on its
    // error output.
    EXPECT_EXIT(
        {
            std::vector<std::vector<GType>> seen(8);
            std::vector<std::thread> threads;
            for (std::size_t t = 0; t < seen.size(); ++t)
                threads.emplace_back([&seen, t] {
                    // Each thread starts at another type, so first requests overlap.
                    for (std::size_t k = 0; k < expected_types().size(); ++k)
                        seen[t].push_back(
                            expected_types()[(k + t) % expected_types().size()].accessor());
                });
            for (auto& th : threads) th.join();
            bool same = true;
            for (std::size_t t = 0; t < seen.size(); ++t)
                for (std::size_t k = 0; k < seen[t].size(); ++k) {
                    // Thread t asked for type (k + t) mod 8 at step k. For example, t = 3 and k =
                    // 6 give index 1, the auto details row.
                    const auto& e = expected_types()[(k + t) % expected_types().size()];
                    // GType 0 is G_TYPE_INVALID. Each recorded id must be non-zero and equal the
                    // one registered under the name, so no thread got a failed or second
                    // registration.
                    same = same && seen[t][k] == g_type_from_name(e.type_name) && seen[t][k] != 0;
                }
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The extreme values of the 64-bit and 32-bit properties must round-trip exactly, so nothing
// between new_row and g_object_get narrows them or changes their sign.
TEST(RowTypeValues, FullRangesOfTheNumbers) {
    GObject* object =
        new_row(register_step_row_type(),
                std::vector<PropInit>{{"index", std::numeric_limits<std::uint64_t>::max()},
                                      {"hash", std::numeric_limits<std::uint64_t>::max()},
                                      {"measurement", std::numeric_limits<std::int64_t>::min()}});
    guint64 index = 0, hash = 0;
    gint64 measurement = 0;
    // The varargs list ends with nullptr, and each out-pointer must match its property's value
    // type.
    g_object_get(object, "index", &index, "hash", &hash, "measurement", &measurement, nullptr);
    EXPECT_EQ(index, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(hash, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(measurement, std::numeric_limits<std::int64_t>::min());
    g_object_unref(object);

    GObject* limit =
        new_row(register_measurement_limit_row_type(),
                std::vector<PropInit>{{"number", std::numeric_limits<std::uint32_t>::max()},
                                      {"multiplier", std::numeric_limits<std::int32_t>::min()}});
    guint number = 0;
    gint multiplier = 0;
    g_object_get(limit, "number", &number, "multiplier", &multiplier, nullptr);
    EXPECT_EQ(number, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(multiplier, std::numeric_limits<std::int32_t>::min());
    g_object_unref(limit);
}

// Setting a property after construction must replace the text given at creation.
TEST(RowTypeValues, SetPropertyReplacesTheText) {
    GObject* object = new_row(register_environment_row_type(),
                              std::vector<PropInit>{{"name", std::string("first")}});
    g_object_set(object, "name", "second", nullptr);
    char* name = nullptr;
    // g_object_get hands back a newly allocated copy of a string property, which the caller frees.
    g_object_get(object, "name", &name, nullptr);
    EXPECT_STREQ(name, "second");
    g_free(name);
    g_object_unref(object);
}

// With take_copy false, wrap_auto returns the C++ wrapper already attached to the GObject. The
// dynamic_cast shows that this wrapper is the PositionRowObject itself and not a generic
// Glib::Object.
TEST(RowTypeValues, TheCppWrapperIsTheRowsOwnClass) {
    auto row = PositionRowObject::create("a", "b", "c", "d");
    ASSERT_TRUE(row);
    Glib::ObjectBase* wrapped = Glib::wrap_auto(G_OBJECT(row->gobj()), false);
    EXPECT_NE(dynamic_cast<PositionRowObject*>(wrapped), nullptr);
    // create takes its texts in property order, so the second argument "b" lands in subPanel.
    EXPECT_EQ(row->get_text("subPanel"), "b");
}

// Each EXPECT_EXIT runs its statement in a child process that must die by SIGABRT, with its error
// output matching the given pattern.
TEST(RowTypeFaults, ProgrammingErrorsAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto aborted = ::testing::KilledBySignal(SIGABRT);
    EXPECT_EXIT(
        {
            GObject* o = new_row(register_measurement_result_row_type(), {});
            g_object_set(o, "name", nullptr, nullptr);
        },
        aborted, "QZ4400MeasurementResultRowObject: property \"name\" given no text");
    // An unknown property name in the initialiser list aborts rather than being skipped.
    EXPECT_EXIT(new_row(register_measurement_result_row_type(),
                        std::vector<PropInit>{{"nope", std::string("x")}}),
                aborted, "no property \"nope\"");
    // A text given for the int property limitNr aborts instead of being converted.
    EXPECT_EXIT(new_row(register_measurement_result_row_type(),
                        std::vector<PropInit>{{"limitNr", std::string("x")}}),
                aborted, "property \"limitNr\" given a value of another type");
    // The getters name the value type they looked for: gchararray is the GType name of strings,
    // and "value2" does not exist.
    EXPECT_EXIT(MeasurementSettingRowObject::create("a", "b", "")->get_text("value2"), aborted,
                "no gchararray property \"value2\"");
    // "value" exists but holds a string, so asking for it as guint64 aborts as well.
    EXPECT_EXIT(MeasurementSettingRowObject::create("a", "b", "")->get_uint64("value"), aborted,
                "no guint64 property \"value\"");
    // One value past what make_row holds: refused whole, not cut to the first sixteen.
    const Init<name_value::Props> v{name_value::name, std::string("x")};
    // Seventeen copies of the same initialiser. The abort comes from the count alone, and the
    // message reports both the seventeen given and the limit of sixteen.
    EXPECT_EXIT(
        make_row<MeasurementSettingRowObject>({v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v}),
        aborted, "QZ4400MeasurementSettingRowObject: 17 values given, at most 16 fit");
}

}  // namespace
}  // namespace tvk310_exporter::glib
