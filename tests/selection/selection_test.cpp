/*
 * Tests the client-side selection helpers. These gather a client's auto tests from packages and
 * bind each to a machine, and pick out the single-memory auto. They also keep the autos of no
 * known machine and filter autos and client labels by a search text. Further tests cover file name
 * sanitising, turning a client code into a number, and the order of ClientMap keys. Small builders
 * make Auto, Device and PackageHolder values with only the tested fields set. A shared fixture of
 * six autos in two packages, reduced to (code, serial) pairs, is compared whole.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "selection/selection.hpp"

namespace tvk310_exporter {
namespace {

using models::autos::Auto;
using models::autos::AutoWrapper;
using models::autos::PackageHolder;
using models::clients::Device;
using selection::ClientKey;

// Sets only the code, name and device code; every other Auto field keeps its default.
Auto test_auto(std::string code, std::string name, std::string device_code) {
    Auto a;
    a.code = std::move(code);
    a.name = std::move(name);
    a.device_code = std::move(device_code);
    return a;
}

// A Device with code, name and serial; the name and serial default to empty, which is enough for
// tests that match by code alone.
Device machine(std::string code, std::string name = "", std::string serial = "") {
    Device d;
    d.code = std::move(code);
    d.name = std::move(name);
    d.serial_number = std::move(serial);
    return d;
}

// Wraps each auto in its own entry of the holder's inner package list, in the given order.
PackageHolder package(std::vector<Auto> autos) {
    PackageHolder p;
    for (auto& a : autos) p.package.package.push_back({std::move(a)});
    return p;
}

// (auto code, machine serial or "-") of each wrapper, to compare whole lists at once.
std::vector<std::pair<std::string, std::string>> summary(const std::vector<AutoWrapper>& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& w : list)
        out.emplace_back(w.auto_.code, w.machine ? w.machine->serial_number : "-");
    return out;
}

using Summary = std::vector<std::pair<std::string, std::string>>;

// Built once and shared by several tests. The unnamed code "0" autos on M9 and M1 are the
// single-memory candidates, while the named "0" on M7 is ordinary. A1, A3 and the second unnamed
// "0" all point at M1.
const std::vector<PackageHolder>& packages() {
    static const std::vector<PackageHolder> p = {
        package({test_auto("A1", "first", "M1"), test_auto("0", "", "M9"),
                 test_auto("A2", "second", "M2")}),
        package({test_auto("0", "named", "M7"), test_auto("A3", "third", "M1"),
                 test_auto("0", "", "M1")}),
    };
    return p;
}

TEST(CollectClientAutos, KeepsTheClientsAutosWithTheFirstMatchingMachine) {
    // M1 is listed twice, so the tests can show which of two machines with one code an auto is
    // bound to.
    std::vector<Device> machines = {machine("M1", "Press", "first M1"),
                                    machine("M1", "", "second M1"), machine("M2", "Saw", "M2")};
    testing::internal::CaptureStdout();
    auto picked = selection::collect_client_autos(packages(), machines, false);
    std::string printed = testing::internal::GetCapturedStdout();
    // Each kept auto gets the first machine in the list with its device code, which is the one
    // with serial "first M1". The autos on M9 and M7 match no machine and are dropped, and the
    // result keeps the package order.
    EXPECT_EQ(summary(picked),
              (Summary{{"A1", "first M1"}, {"A2", "M2"}, {"A3", "first M1"}, {"0", "first M1"}}));
    // A line is printed for every auto looked at, dropped ones included, and each line carries the
    // flag that was passed.
    EXPECT_EQ(printed,
              "Auto code: A1, auto name: first, device_code: M1, single_memory: false\n"
              "Auto code: 0, auto name: , device_code: M9, single_memory: false\n"
              "Auto code: A2, auto name: second, device_code: M2, single_memory: false\n"
              "Auto code: 0, auto name: named, device_code: M7, single_memory: false\n"
              "Auto code: A3, auto name: third, device_code: M1, single_memory: false\n"
              "Auto code: 0, auto name: , device_code: M1, single_memory: false\n");
    // The copies are whole auto tests.
    EXPECT_EQ(picked[0].auto_, packages()[0].package.package[0].auto_);
}

// With the flag set and no machines, both unnamed code "0" autos are kept without a machine, and
// the first one is the M9 auto. With the flag clear, nothing matches machine X, so the result is
// empty. When M1 is known, the unnamed "0" on M1 binds to it instead.
TEST(CollectClientAutos, SingleMemoryAutoOnlyForTheDefaultClient) {
    testing::internal::CaptureStdout();
    auto for_default = selection::collect_client_autos(packages(), {}, true);
    auto for_other = selection::collect_client_autos(packages(), {machine("X")}, false);
    auto for_default_with_m1 =
        selection::collect_client_autos(packages(), {machine("M1", "", "m1")}, true);
    std::string printed = testing::internal::GetCapturedStdout();
    // The named auto test of code "0" is an ordinary one.
    EXPECT_EQ(summary(for_default), (Summary{{"0", "-"}, {"0", "-"}}));
    EXPECT_EQ(for_default[0].auto_.device_code, "M9");
    EXPECT_TRUE(for_other.empty());
    EXPECT_EQ(summary(for_default_with_m1),
              (Summary{{"A1", "m1"}, {"0", "-"}, {"A3", "m1"}, {"0", "m1"}}));
    EXPECT_NE(printed.find("single_memory: true\n"), std::string::npos);
}

// The first auto with code "0" and an empty name is taken, with no machine. A named code "0" auto,
// or no packages at all, gives nothing.
TEST(FindSingleMemoryAuto, FirstCodeZeroWithEmptyNameWithoutMachine) {
    auto single = selection::find_single_memory_auto(packages());
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->auto_.device_code, "M9");
    EXPECT_FALSE(single->machine.has_value());
    EXPECT_FALSE(
        selection::find_single_memory_auto({package({test_auto("0", "n", "")})}).has_value());
    EXPECT_FALSE(selection::find_single_memory_auto({}).has_value());
}

// Only autos whose device code is on no machine of any client are kept, all without a machine.
// Since M1, M2 and M7 are known, just the "0" on M9 remains; with an empty map all six autos come
// back.
TEST(CollectDeviceAutos, AutosOfNoKnownMachine) {
    selection::ClientMap clients = {
        {{-1, "Default"}, {machine("M2")}},
        {{5, "5 - Acme"}, {machine("M1"), machine("M7")}},
    };
    EXPECT_EQ(summary(selection::collect_device_autos(clients, packages())), (Summary{{"0", "-"}}));
    auto all = selection::collect_device_autos({}, packages());
    EXPECT_EQ(summary(all),
              (Summary{{"A1", "-"}, {"0", "-"}, {"A2", "-"}, {"0", "-"}, {"A3", "-"}, {"0", "-"}}));
}

// The search is matched against the device code, the machine's name or the machine's code, with
// Unicode-aware case folding. The auto's own name and code do not count, and an empty search keeps
// everything. "-0" hits both "press-01" and "SAW-02".
TEST(FilterAutos, DeviceCodeMachineNameOrCodeIgnoringCase) {
    std::vector<AutoWrapper> autos = {
        {test_auto("a", "NAME-HIT", "press-01"), machine("M1", "Hydraulic", "1")},
        {test_auto("b", "", "SAW-02"), std::nullopt},
        {test_auto("c", "", "x"), machine("ÉCLAIR-9", "Grüne Säge", "3")},
        {test_auto("qq", "", "y"), std::nullopt},
    };
    struct Case {
        const char* search;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"", {"a", "b", "c", "qq"}},
        {"PRESS", {"a"}},
        {"hydraul", {"a"}},
        {"m1", {"a"}},
        {"saw", {"b"}},
        {"SÄGE", {"c"}},  // Unicode lower-casing
        {"éclair", {"c"}},
        {"name-hit", {}},  // the auto test's own name does not count
        {"qq", {}},        // nor its code
        {"-0", {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> codes;
        for (const auto& w : selection::filter_autos(autos, c.search))
            codes.push_back(w.auto_.code);
        EXPECT_EQ(codes, c.codes) << c.search;
    }
}

// The search is a case-insensitive substring of the label, and the kept keys stay in input order.
// "c" hits "Bäcker", "Default client" and "ACME".
TEST(FilterClients, LabelContainsSearchIgnoringCase) {
    std::vector<ClientKey> keys = {{10, "10 - Bäcker"}, {-1, "Default client"}, {2, "2 - ACME"}};
    EXPECT_EQ(selection::filter_clients(keys, ""), keys);
    EXPECT_EQ(selection::filter_clients(keys, "BÄCK"),
              (std::vector<ClientKey>{{10, "10 - Bäcker"}}));
    EXPECT_EQ(
        selection::filter_clients(keys, "c"),
        (std::vector<ClientKey>{{10, "10 - Bäcker"}, {-1, "Default client"}, {2, "2 - ACME"}}));
    EXPECT_TRUE(selection::filter_clients(keys, "zzz").empty());
}

// Letters and digits of any script, '_', '-' and '.' are kept. Any other character becomes one
// underscore: '€' is three bytes but one character, so it gives one '_'. An invalid UTF-8 byte
// likewise gives one '_'.
TEST(SanitizeFileName, EveryOtherCharacterBecomesOneUnderscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"Čížek_ölß-2024.v1", "Čížek_ölß-2024.v1"},
        {"a b/c", "a_b_c"},
        {"C:\\x\\y", "C__x_y"},
        {"ⅷ²٣", "ⅷ²٣"},  // numerals of other kinds stay
        {"a\xff"
         "b",
         "a_b"},  // a byte that is no UTF-8
        {"€ 5 | <x>", "__5____x_"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(selection::sanitize_file_name(in), out) << in;
}

// The whole text must be an optional sign followed by decimal digits whose value fits in int32.
// Any space, extra sign, exponent or overflow gives 0, and both int32 limits are accepted as they
// are.
TEST(ClientKey, NumberFromTheCode) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"+7", 7},
        {"007", 7},
        {"-1", -1},
        {"-01", -1},
        {"abc", 0},
        {"", 0},
        {"99999999999", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483648},
        {"-2147483649", 0},
        {" 5", 0},
        {"5 ", 0},
        {"+", 0},
        {"-", 0},
        {"1e3", 0},
        {"+-1", 0},
    };
    for (auto [code, number] : cases)
        EXPECT_EQ(selection::client_code_number(code), number) << code;
}

// Keys compare by number, then by label bytes. The lead byte 0xC3 of "ä" is above every ASCII
// byte, so that label sorts after "2 - Z".
TEST(ClientKey, MapIsOrderedByNumberThenLabelBytes) {
    selection::ClientMap map;
    map[{10, "10 - B"}] = {};
    map[{2, "2 - A"}] = {};
    map[{0, "x - C"}] = {};
    map[{-1, "Default"}] = {};
    map[{2, "2 - \xC3\xA4"}] = {};  // ä sorts after every ASCII byte
    map[{2, "2 - Z"}] = {};
    std::vector<ClientKey> order;
    for (const auto& [key, machines] : map) order.push_back(key);
    EXPECT_EQ(order, (std::vector<ClientKey>{{-1, "Default"},
                                             {0, "x - C"},
                                             {2, "2 - A"},
                                             {2, "2 - Z"},
                                             {2, "2 - \xC3\xA4"},
                                             {10, "10 - B"}}));
    // Assigning to an equal key replaces its machines, so the size stays 6.
    map[{2, "2 - A"}] = {machine("M")};  // an equal key replaces
    EXPECT_EQ(map.size(), 6u);
}

}  // namespace
}  // namespace tvk310_exporter
