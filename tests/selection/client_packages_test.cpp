// The client list and client map made from client package texts.
#include "selection/client_packages.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "convert/convert_support.hpp"

namespace tvk310_exporter::selection {
namespace {

// One client as the package builder below takes it: its code and name, and the codes of its
// machines in order.
struct C {
    std::string code, name;
    std::vector<std::string> machines;
};

// Builds one package text whose single ClientHolder lists every client, each with one Device entry
// per machine code. The machine code is the Device array's first element and the other fields are
// fixed filler. A comma is put before each element except the first, found by whether the text
// built so far is empty. The doubled braces are fmt's escape for literal braces.
std::string package(const std::vector<C>& clients) {
    std::string holders;
    for (const auto& c : clients) {
        std::string devices;
        for (const auto& m : c.machines)
            devices += fmt::format(
                R"({}{{"Device": ["{}", "n", "", "", "", -1, 0, "", 0, true, {{"code": "", "name": ""}}, {{"name": ""}}, {{"name": ""}}]}})",
                devices.empty() ? "" : ",", m);
        holders += fmt::format(R"({}{{"Client": {{"code": "{}", "name": "{}", "device": [{}]}}}})",
                               holders.empty() ? "" : ",", c.code, c.name, devices);
    }
    return fmt::format(
        R"({{"Package": {{"checkSum": 1, "package": [{{"ClientHolder": {{"type": "CLIENTS", "clientHolder": [{}]}}}}]}}}})",
        holders);
}

// Machine codes in the order the map entry holds them, so a whole machine list is compared at
// once.
std::vector<std::string> codes_of(const std::vector<models::clients::Device>& devices) {
    std::vector<std::string> out;
    for (const auto& d : devices) out.push_back(d.code);
    return out;
}

using Keys = std::vector<std::pair<std::int32_t, std::string>>;
// The map's keys as (number, label) pairs in iteration order, so both the content and the order of
// a map are checked by one comparison.
Keys keys_of(const ClientMap& map) {
    Keys out;
    for (const auto& [key, devices] : map) out.emplace_back(key.number, key.label);
    return out;
}

class ParseClients : public ::testing::Test {
  protected:
    // Pins the default client's translated label, so the expected "Default client" key does not
    // depend on the translation in use.
    void SetUp() override { test::pin_translations({{"DEFAULT_CLIENT", "Default client"}}); }
};

// Each set of texts holds nothing readable: no text at all, an empty text, non-JSON, a valid
// package followed by trailing text, or a package with no holders. Each set is expected to yield
// an empty list and a map with only the default key -1, which has no machines.
TEST_F(ParseClients, NothingThatReadsGivesOnlyTheDefaultEntry) {
    for (const std::vector<std::string>& texts :
         {std::vector<std::string>{},
          {"", "not json", package({{"5", "Acme", {}}}) + " x",
           R"({"Package": {"checkSum": 300, "package": []}})"}}) {
        auto [list, map] = parse_clients(texts);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(keys_of(map), (Keys{{-1, "Default client"}}));
        EXPECT_TRUE(map.begin()->second.empty());
    }
}

// A client whose code is "-1" still counts in the list, but its machines go to the default entry,
// which keeps its translated label rather than the client's name.
TEST_F(ParseClients, DefaultClientWithMachinesIsNotAddedTwice) {
    auto [list, map] = parse_clients({package({{"-1", "ignored", {"A", "B"}}})});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(keys_of(map), (Keys{{-1, "Default client"}}));
    EXPECT_EQ(codes_of(map.begin()->second), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ParseClients, MinusZeroOneCountsAsTheDefaultNumber) {
    auto [list, map] = parse_clients({package({{"-01", "N", {}}})});
    // The number is -1, yet the label is built from the code text "-01" and the name, and no
    // separate "Default client" key is expected.
    EXPECT_EQ(keys_of(map), (Keys{{-1, "-01 - N"}}));
}

TEST_F(ParseClients, CodesThatAreNoNumberGiveZero) {
    auto [list, map] = parse_clients({package({{"abc", "A", {}},
                                               {"", "B", {}},
                                               {"99999999999", "C", {}},
                                               {"+7", "D", {}},
                                               {"007", "E", {}}})});
    // Labels are "code - name". Plain integers with a leading "+" or zeros give their value, and
    // anything else gives 0. Keys with equal numbers sort by label bytes: " - B" before
    // "99999999999 - C" before "abc - A", and "+7" before "007" because '+' sorts before '0'.
    EXPECT_EQ(keys_of(map), (Keys{{-1, "Default client"},
                                  {0, " - B"},
                                  {0, "99999999999 - C"},
                                  {0, "abc - A"},
                                  {7, "+7 - D"},
                                  {7, "007 - E"}}));
}

// The same client appears in two packages with a non-JSON text between them. The list keeps both
// entries, while the map has one key that holds the later package's machines.
TEST_F(ParseClients, RepeatedClientListedTwiceMappedOnceWithTheLastMachines) {
    auto [list, map] = parse_clients({package({{"5", "Acme", {"first"}}}), "garbage",
                                      package({{"5", "Acme", {"second", "third"}}})});
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(keys_of(map), (Keys{{-1, "Default client"}, {5, "5 - Acme"}}));
    EXPECT_EQ(codes_of(map.rbegin()->second), (std::vector<std::string>{"second", "third"}));
}

TEST_F(ParseClients, MapOrderIsNumericThenByLabel) {
    // The client with code "x" gets number 0, so it sorts after the default -1 and before 2 and
    // 10, even though it came last.
    auto [list, map] = parse_clients({package({{"10", "B", {}}, {"2", "A", {}}, {"x", "C", {}}})});
    EXPECT_EQ(keys_of(map),
              (Keys{{-1, "Default client"}, {0, "x - C"}, {2, "2 - A"}, {10, "10 - B"}}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].code, "10");  // the list keeps the order received
}

}  // namespace
}  // namespace tvk310_exporter::selection
