/*
 * Checks how a tester's reply text is cut into packages. A table of small replies each gives the
 * exact package list expected, pinning the rules of split_packages: banners and line breaks are
 * dropped everywhere, indentation runs outside strings shrink, text ahead of the first marker
 * becomes a package of its own, and what follows the last end byte goes. A round trip through the
 * simulator's reply bytes then checks real packages come back in order with their values intact.
 * The small helpers before_eot and wrap_package are checked last.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "communication/packages.hpp"
#include "support/case_name.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::communication {
namespace {

using Texts = std::vector<std::string>;

// One table row: `what` names the case, both in the generated test name and in the failure
// message.
struct SplitCase {
    const char* what;
    std::string reply;
    Texts packages;
};

class SplitPackages : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPackages, CutsTheReplyAsExpected) {
    EXPECT_EQ(split_packages(GetParam().reply), GetParam().packages) << GetParam().what;
}

// Worked example for the blank runs outside strings: after "1," five blanks leave 5 mod 4 = 1, six
// leave 2, and eight leave 0, giving "[1, 2,  3,4]". Inside a string value the same runs stay
// whole. The string state starts afresh for each package, so an unclosed quote in one package does
// not protect blanks in the next.
INSTANTIATE_TEST_SUITE_P(
    Replies, SplitPackages,
    ::testing::Values(
        SplitCase{"empty reply", "", {}}, SplitCase{"banner line alone", "QZ-4410\r\n", {}},
        SplitCase{"only banners, line breaks and indent", "QZ-4410\r\n        \r\nQZ-4410", {}},
        SplitCase{"end byte alone gives the bare marker", "\x04", {"{\"Package\":"}},
        SplitCase{"banner, line ends and end byte", "QZ-4410\r\n\r\n\x04", {"{\"Package\":"}},
        SplitCase{"text without a marker", "abc", {"{\"Package\":abc"}},
        SplitCase{"text ahead of the first marker becomes a package",
                  "hello{\"Package\":1}",
                  {"{\"Package\":hello", "{\"Package\":1}"}},
        SplitCase{"everything after the end byte of the last package goes",
                  "{\"Package\":1}\x04junk{",
                  {"{\"Package\":1}"}},
        SplitCase{"the marker forms once the indent is gone",
                  "{\r\n    \"Package\": {\"a\": 1}\r\n}\r\n\x04",
                  {"{\"Package\": {\"a\": 1}}"}},
        SplitCase{"indent between marker characters of another length is no marker",
                  "{  \"Package\":1}",
                  {"{\"Package\":{  \"Package\":1}"}},
        SplitCase{"runs outside strings keep n mod 4 blanks",
                  "{\"Package\":[1,     2,      3,        4]}",
                  {"{\"Package\":[1, 2,  3,4]}"}},
        SplitCase{"four blanks inside a string value stay",
                  "{\"Package\":{\"name\":\"Elektro    Nord\"}}",
                  {"{\"Package\":{\"name\":\"Elektro    Nord\"}}"}},
        SplitCase{"an escaped quote does not end the string",
                  "{\"Package\":{\"name\":\"a\\\"    b\",    \"x\":1}}",
                  {"{\"Package\":{\"name\":\"a\\\"    b\",\"x\":1}}"}},
        SplitCase{"an escaped backslash before the closing quote ends it",
                  "{\"Package\":{\"name\":\"a\\\\\"    ,\"x\":1}}",
                  {"{\"Package\":{\"name\":\"a\\\\\",\"x\":1}}"}},
        SplitCase{"stray quotes before the first marker do not count",
                  "say \"hi    \r\n{\r\n    \"Package\": {\"name\": \"A    B\"}}\x04",
                  {"{\"Package\":say \"hi", "{\"Package\": {\"name\": \"A    B\"}}"}},
        SplitCase{"each package is tracked afresh",
                  "{\"Package\":{\"a\":\"open    }\r\n{\r\n    \"Package\": {\"b\": \"    y\"}}",
                  {"{\"Package\":{\"a\":\"open    }", "{\"Package\": {\"b\": \"    y\"}}"}},
        SplitCase{"the banner stays inside values, and goes outside them",
                  "QZ-4410{\"Package\":{\"name\":\"ACME QZ-4410 Ltd\"}QZ-4410}",
                  {"{\"Package\":{\"name\":\"ACME QZ-4410 Ltd\"}}"}},
        SplitCase{"line breaks go inside values too",
                  "{\"Package\":{\"name\":\"two\r\nlines\"}}",
                  {"{\"Package\":{\"name\":\"twolines\"}}"}},
        SplitCase{"adjacent markers give no empty package",
                  "{\"Package\":{\"Package\":1}",
                  {"{\"Package\":1}"}}),
    [](const auto& info) { return tvk310_exporter::test::case_name(info.param.what); });

// Unlike the table rows, this reply comes from the simulator, so the split is tested on the layout
// a tester sends rather than on hand-made text.
TEST(SplitPackages, PrettyPrintedReplyGivesThePackagesBackInOrder) {
    // Values hold runs of blanks that must survive, and a raw line break inside the layout.
    const Texts sent = {
        R"({"Package":{"checkSum":1,"package":[{"Client":{"code":"1","name":"A    B     C"}}]}})",
        R"({"Package":{"checkSum":2,"package":[]}})"};
    // After the split, the checks below show that no carriage return, line feed or end byte is
    // left in any package.
    const Texts got = split_packages(tester_sim::reply_bytes(sent));
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i].starts_with(PACKAGE_MARKER));
        EXPECT_EQ(got[i].find_first_of("\r\n\x04"), std::string::npos) << got[i];
        // Comparing parsed JSON ignores the layout but still compares string values, so the blank
        // runs in the client name must come through unchanged.
        EXPECT_EQ(nlohmann::json::parse(got[i]), nlohmann::json::parse(sent[i])) << got[i];
    }
}

// Only the first end byte counts: "ab\x04c\x04" gives "ab". An empty input, or one that starts
// with the end byte, gives an empty string.
TEST(BeforeEot, CutsAtTheFirstEndByteOnly) {
    EXPECT_EQ(before_eot("abc"), "abc");
    EXPECT_EQ(before_eot("ab\x04"
                         "c\x04"),
              "ab");
    EXPECT_EQ(before_eot("\x04"), "");
    EXPECT_EQ(before_eot(""), "");
    // wrap_package puts the marker in front of its text, as the split does for each package it
    // rebuilds.
    EXPECT_EQ(wrap_package("1}"), "{\"Package\":1}");
}

}  // namespace
}  // namespace tvk310_exporter::communication
