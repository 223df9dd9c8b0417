/*
 * Checks the byte feed each auto test record gives a hasher, the hash built from that feed, and
 * the records' equality, copying and defaults. A record's hash_feed writes into a RecordingHasher
 * for inspection or into a SipHasher13, and calculate_hash must match SipHash over the recorded
 * bytes. JSON values are always produced by reading real JSON text through read_auto_wrapper, so
 * the tests see values as the reader stores them. Equality goes field by field and lists in order,
 * with JSON values compared by their compact text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hash/calculate_hash.hpp"
#include "hash/hasher.hpp"
#include "models/autos.hpp"
#include "texts.hpp"

using namespace tvk310_exporter::models;
using models_test::sub;
using tvk310_exporter::hash::calculate_hash;
using tvk310_exporter::hash::RecordingHasher;
using tvk310_exporter::hash::SipHasher13;
namespace T = models_test;

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    // Narrows each int to one byte so expected feeds can be written as hex literals.
    for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

template <class R>
std::vector<std::uint8_t> feed_of(const R& record) {
    // Runs the record's hash_feed against a recorder and returns exactly the bytes it wrote.
    RecordingHasher recorder;
    record.hash_feed(recorder);
    return recorder.bytes();
}

// The value as it reads from JSON text, through the record reader.
autos::JsonValue value_of(const std::string& json_text) {
    // Puts json_text where the sample setting's "AUTO" value stood and reads the whole wrapper.
    // The value is then taken from the first setting of the first step.
    auto w = autos::read_auto_wrapper(
        T::wrapper(sub(T::kAuto, T::kSetting, sub(T::kSetting, "\"AUTO\"", json_text)), "null"));
    EXPECT_TRUE(w) << json_text;
    // On a failed read the EXPECT above has already reported it, and a default value lets the
    // caller carry on.
    return w ? w->auto_.step_holder[0].step.setting[0].setting_holder.value : autos::JsonValue{};
}

autos::Setting setting(const std::string& value_json, std::string name = "U",
                       std::string type = "ENUM") {
    // The setting's value goes through the reader, so equality cases compare values as stored
    // after reading.
    return {std::move(name), std::move(type), value_of(value_json)};
}

// Reads the sample text afresh on each call, giving independent records with the same content.
autos::Auto sample_auto() { return autos::read_auto_wrapper(T::wrapper())->auto_; }

}  // namespace

TEST(HashFeed, BytesOfTheValueItems) {
    // Each of the three fields is followed by one 0xFF byte, and the value enters as its JSON text
    // rather than as decoded content.
    EXPECT_EQ(feed_of(setting("\"AC\"")),
              bytes({0x55, 0xFF, 0x45, 0x4E, 0x55, 0x4D, 0xFF, 0x22, 0x41, 0x43, 0x22, 0xFF}));
    const autos::EnvironmentItem empty_item{"", "", value_of("\"\"")};
    // Empty texts still leave their 0xFF terminators, so this item feeds five bytes.
    EXPECT_EQ(feed_of(empty_item), bytes({0xFF, 0xFF, 0x22, 0x22, 0xFF}));
    const autos::Parameter null_parameter{"", value_of("null")};
    EXPECT_EQ(feed_of(null_parameter), bytes({0xFF, 0x6E, 0x75, 0x6C, 0x6C, 0xFF}));
    // The compact text: no blanks, members in byte order, the shared number form and escapes.
    const autos::Parameter tree{
        "P", value_of(R"({"b": [1, 1.50, 1e16, true], "a": "x\n\u0001", "B": {}})")};
    // Here "B" sorts before "a" and "b", 1.50 is written as 1.5, 1e16 keeps its exponent form, and
    // the empty object stays {}.
    const std::string text = "P\xff{\"B\":{},\"a\":\"x\\n\\u0001\",\"b\":[1,1.5,1e16,true]}\xff";
    EXPECT_EQ(feed_of(tree), std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(HashFeed, CalculateHashIsSipHashOfTheFeed) {
    const auto s = setting("[1, {\"k\": null}]");
    const auto feed = feed_of(s);
    SipHasher13 hasher;
    hasher.write(feed);
    // calculate_hash must equal the result of writing the recorded feed into a fresh SipHasher13.
    EXPECT_EQ(calculate_hash(s), hasher.finish());
}

TEST(Equality, ValueItemsCompareByTheirValueText) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Integers and floats differ even at equal size (1 vs 1.0, 1e2 vs 100), while equal floats
    // match however they are written. Object member order is ignored but array order is not. -0
    // equals 0, and of a repeated key only the last value counts.
    const Case cases[] = {
        {"1", "\"1\"", false},       {"1", "1.0", false},
        {"1.0", "1.00", true},       {"1e2", "100.0", true},
        {"1e2", "100", false},       {"{\"b\": 1, \"a\": 2}", "{\"a\": 2, \"b\": 1}", true},
        {"null", "\"null\"", false}, {"[1, 2]", "[2, 1]", false},
        {"-0", "0", true},           {"{\"a\": 1, \"a\": 2}", "{\"a\": 2}", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setting(c.a) == setting(c.b), c.equal) << c.a << " vs " << c.b;
        // Both operators are checked so that != stays the exact negation of ==.
        EXPECT_EQ(setting(c.a) != setting(c.b), !c.equal) << c.a << " vs " << c.b;
        // Parameters compare their values the same way settings do.
        const autos::Parameter pa{"N", value_of(c.a)}, pb{"N", value_of(c.b)};
        EXPECT_EQ(pa == pb, c.equal) << c.a << " vs " << c.b;
    }
    // The separator keeps "ab"+"c" apart from "a"+"bc".
    const autos::EnvironmentItem x{"ab", "c", value_of("1")}, y{"a", "bc", value_of("1")};
    EXPECT_NE(x, y);
    EXPECT_NE(setting("1", "ab", "c"), setting("1", "a", "bc"));
}

TEST(Equality, RecordsCompareFieldByFieldAndListsInOrder) {
    const autos::Auto base = sample_auto();
    // Two separate reads of the same text compare equal.
    EXPECT_EQ(base, sample_auto());

    auto modified = base;
    modified.modified_on += 1;
    EXPECT_NE(modified, base);

    // Two steps in the other order are not the same auto test.
    auto two_steps = base;
    two_steps.step_holder.push_back(two_steps.step_holder[0]);
    // The copied step gets its own test point, so swapping the two steps yields a different order.
    two_steps.step_holder[1].step.test_point = "T2";
    auto swapped = two_steps;
    std::swap(swapped.step_holder[0], swapped.step_holder[1]);
    EXPECT_NE(two_steps, swapped);

    auto two_settings = base;
    auto& settings = two_settings.step_holder[0].step.setting;
    // The added setting has another type, so swapping the pair changes the list.
    settings.push_back({setting("\"X\"", "OTHER")});
    auto swapped_settings = two_settings;
    std::swap(swapped_settings.step_holder[0].step.setting[0],
              swapped_settings.step_holder[0].step.setting[1]);
    EXPECT_NE(two_settings, swapped_settings);

    auto items = base;
    // The added item is named "FREQUENCY", which keeps the swapped order distinguishable.
    items.environment.items.push_back({{"FREQUENCY", "", value_of("\"50\"")}});
    auto swapped_items = items;
    std::swap(swapped_items.environment.items[0], swapped_items.environment.items[1]);
    EXPECT_NE(items, swapped_items);

    // A value item that differs only in how its value was written (1.0 vs 1.00) leaves the auto
    // tests equal; one that differs in kind does not.
    auto a = base, b = base;
    a.step_holder[0].step.setting[0].setting_holder.value = value_of("1.0");
    b.step_holder[0].step.setting[0].setting_holder.value = value_of("1.00");
    EXPECT_EQ(a, b);
    b.step_holder[0].step.setting[0].setting_holder.value = value_of("1");
    EXPECT_NE(a, b);

    auto result = base;
    // The sample's first result has is_overall set, so clearing it must break equality. Likewise
    // the sample's first limit number is not 2.
    result.step_holder[0].step.measurement[0].measurement.result[0].result.is_overall = false;
    EXPECT_NE(result, base);
    auto limit = base;
    limit.step_holder[0].step.limit[0].limit.number = 2;
    EXPECT_NE(limit, base);
}

TEST(Equality, WrappersAndMachines) {
    const auto with = *autos::read_auto_wrapper(T::wrapper());
    auto without = with;
    without.machine.reset();
    // An auto test with a machine differs from the same one without.
    EXPECT_NE(with, without);
    // Two default wrappers, both without a machine, compare equal.
    EXPECT_EQ(autos::AutoWrapper{}, autos::AutoWrapper{});

    auto other = with;
    other.machine->finished = !other.machine->finished;
    EXPECT_NE(other, with);
    other = with;
    other.machine->manufacturer.name = "acme";  // only the case of one letter
    // Text comparison is case-sensitive.
    EXPECT_NE(other, with);
    // Keys skipped while reading make no difference.
    const auto extra = *autos::read_auto_wrapper(
        T::wrapper(T::kAuto, sub(T::kDevice, "{", R"({"remark": [1, {"x": 2}], )")));
    EXPECT_EQ(extra, with);
}

TEST(Copies, AreDeep) {
    const auto original = *autos::read_auto_wrapper(T::wrapper());
    auto copy = original;
    // The copy must own its texts, lists, values and optional machine. Each change below is made
    // on the copy and must leave the original as it was read.
    EXPECT_EQ(copy, original);
    copy.auto_.name = "Changed";
    copy.auto_.step_holder[0].step.setting[0].setting_holder.value = value_of("\"MAN\"");
    copy.auto_.step_holder[0].step.limit.clear();
    copy.machine->site.name = "Elsewhere";
    EXPECT_EQ(original.auto_.name, "Daily");
    EXPECT_EQ(original.auto_.step_holder[0].step.setting[0].setting_holder.value, "AUTO");
    EXPECT_EQ(original.auto_.step_holder[0].step.limit.size(), 1u);
    EXPECT_EQ(original.machine->site.name, "Hall A");

    const auto package = clients::read_package(T::client_package());
    ASSERT_TRUE(package);
    const clients::Client& client =
        package->package.package[0].client_holder.client_holder[0].client;
    clients::Client client_copy = client;
    // Client records are checked the same way, through one machine name in the copy.
    client_copy.device[0].device.name = "Other";
    EXPECT_EQ(client.device[0].device.name, "Press");
}

TEST(PositionHash, FourTextsEachFollowedByFF) {
    autos::Step step;
    SipHasher13 four_ff;
    four_ff.write(bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    // A default step has four empty panel texts, so its position hash covers the four 0xFF
    // terminators alone.
    EXPECT_EQ(step.position_hash(), four_ff.finish());
    EXPECT_NE(step.position_hash(), 0u);
    // Python 3.11, PYTHONHASHSEED=0: hash(b"\xff\xff\xff\xff") == 5963905586759915234
    EXPECT_EQ(step.position_hash(), 5963905586759915234u);

    step.main_panel = "M1";
    step.sub_panel = "S1";
    step.control_panel = "C1";
    step.test_point = "T1";
    SipHasher13 expected;
    expected.write(
        std::string_view("M1\xff"
                         "S1\xff"
                         "C1\xff"
                         "T1\xff"));
    EXPECT_EQ(step.position_hash(), expected.finish());

    // Other fields do not enter; moving text between the panels does.
    autos::Step other = step;
    other.function = "RISO";
    other.description = "x";
    other.setting.push_back({setting("1")});
    // Function, description and settings do not enter the position hash.
    EXPECT_EQ(other.position_hash(), step.position_hash());
    other.main_panel = "M";
    other.sub_panel = "1S1";
    // "M1"+"S1" and "M"+"1S1" join to the same letters, so only the 0xFF after each text tells
    // them apart.
    EXPECT_NE(other.position_hash(), step.position_hash());
}

TEST(Defaults, EmptyRecordsAndTheirWrittenForm) {
    const autos::AutoWrapper empty{};
    EXPECT_FALSE(empty.machine.has_value());
    EXPECT_TRUE(empty.auto_.environment.items.empty());
    EXPECT_TRUE(empty.auto_.step_holder.empty());
    // The written form uses camelCase JSON keys with two-space indentation. An absent machine is
    // written as null, not left out.
    EXPECT_EQ(autos::to_pretty_json(empty),
              "{\n"
              "  \"auto\": {\n"
              "    \"isDefault\": false,\n"
              "    \"code\": \"\",\n"
              "    \"name\": \"\",\n"
              "    \"deviceCode\": \"\",\n"
              "    \"standard\": \"\",\n"
              "    \"canAddRemoveSteps\": false,\n"
              "    \"canEditParameters\": false,\n"
              "    \"sequenceIsAMust\": false,\n"
              "    \"canEditPosition\": false,\n"
              "    \"createdBy\": \"\",\n"
              "    \"createdOn\": 0,\n"
              "    \"modifiedBy\": \"\",\n"
              "    \"modifiedOn\": 0,\n"
              "    \"codeOfOriginal\": \"\",\n"
              "    \"nameOfOriginal\": \"\",\n"
              "    \"protectionClass\": \"\",\n"
              "    \"EnvironmentHolder\": {\n"
              "      \"items\": []\n"
              "    },\n"
              "    \"stepHolder\": []\n"
              "  },\n"
              "  \"machine\": null\n"
              "}");
    // Reading the written text back gives an equal wrapper, so the writer and reader agree on
    // every default.
    const auto back = autos::read_auto_wrapper(autos::to_pretty_json(empty));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, empty);
}
