/*
 * Checks the readers for tester, client, auto test and wrapper documents: which texts they accept,
 * what they store, and the exact message and position of each rejection. Every reader returns
 * either the record or an error with message, line and column. outcome turns both into one string,
 * so a single comparison checks all three. Error cases are marked texts in which a caret follows
 * the byte where the reader must stop, and run derives the expected line and column from that
 * mark. Variants are built with sub from the shared sample texts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "models/tester_info.hpp"
#include "texts.hpp"

using namespace tvk310_exporter::models;
using models_test::sub;
namespace T = models_test;

namespace {

// Selects which reader read() calls, so one case table can mix document kinds.
enum class Reads {
    client_package,
    auto_package,
    tester_package,
    wrapper,
    wrapper_list,
    device_list
};

template <class Result>
std::string outcome(const Result& result) {
    // Success reads as "ok", so a text that should have failed shows up as a mismatch against the
    // expected message.
    if (result) return "ok";
    const auto& e = result.error();
    // The format is message, " @", line, ":", column. For the text "42" read as a tester package
    // this gives "invalid type: integer `42`, expected struct PackageHolder @1:1".
    return e.message + " @" + std::to_string(e.line) + ":" + std::to_string(e.column);
}

std::string read(Reads what, std::string_view text) {
    switch (what) {
        case Reads::client_package:
            return outcome(clients::read_package(text));
        case Reads::auto_package:
            return outcome(autos::read_package(text));
        case Reads::tester_package:
            return outcome(tester_info::read_package(text));
        case Reads::wrapper:
            return outcome(autos::read_auto_wrapper(text));
        case Reads::wrapper_list:
            return outcome(autos::read_auto_wrapper_list(text));
        case Reads::device_list:
            return outcome(clients::read_device_list(text));
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// A case text carries a "^" right after the byte at which the error is expected; the marker is
// taken out before reading and gives the expected line and column.
struct Case {
    // Names the case in failure output.
    const char* what;
    Reads reads;
    std::string marked_text;
    std::string message;
};

// Returns the expected outcome string and writes the unmarked text into text for the caller to
// read.
std::string expected_outcome(const Case& c, std::string& text) {
    const auto at = c.marked_text.find('^');
    // A case without a caret is a broken table, so the test aborts instead of comparing against a
    // made-up position.
    if (at == std::string::npos) throw std::logic_error(std::string("no marker in ") + c.what);
    text = c.marked_text;
    // Removing the caret leaves every byte before it at its old index, so at still counts exactly
    // those bytes.
    text.erase(at, 1);
    std::size_t line = 1, line_start = 0;
    // Counts the newlines before the mark. line starts at 1, and line_start moves to the byte
    // after each newline.
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // The column counts bytes from the line start through the marked byte, so it is 1-based. For
    // "4^2", at is 1 and line_start is 0, giving "@1:1", which points at the 4.
    return c.message + " @" + std::to_string(line) + ":" + std::to_string(at - line_start);
}

void run(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        std::string text;
        const std::string expected = expected_outcome(c, text);
        // The case name and the unmarked text are printed with a mismatch.
        EXPECT_EQ(read(c.reads, text), expected) << c.what << "\n" << text;
    }
}

// The smallest accepted tester package, used as the prefix for the trailing-text cases.
const std::string kEmptyTester = R"({"Package": {"checkSum": 0, "package": []}})";

}  // namespace

// Covers the envelope: a top object with the key Package, whose object holds checkSum and the
// package list. A missing key is reported at its object's closing brace, naming the first missing
// key in declared order, and key case must match. A repeated key is reported at that key's closing
// quote before its value is read. An array in place of an object is read positionally: too few
// elements fail at the closing bracket, and one too many fails at the extra element with "expected
// `]`".
TEST(ReadingErrors, Envelope) {
    const auto P = Reads::tester_package;
    const auto checksum = [](std::string marked) {
        // Builds a package whose checkSum is the given marked text, with an empty list.
        return R"({"Package": {"checkSum": )" + marked + R"(, "package": []}})";
    };
    // checkSum must be an integer from 0 to 255. Integers out of that range are invalid values,
    // even past 64 bits, while floats, strings and null are invalid types. 7e0 is reported as
    // `7.0`. A number error points at its last digit, a string at its opening quote, null at its
    // first letter. Text after the package, and a syntax error inside a skipped key, still fail.
    run({
        {"checkSum 256", P, checksum("256^"), "invalid value: integer `256`, expected u8"},
        {"checkSum -1", P, checksum("-1^"), "invalid value: integer `-1`, expected u8"},
        {"checkSum 7.0", P, checksum("7.0^"), "invalid type: floating point `7.0`, expected u8"},
        {"checkSum 7e0", P, checksum("7e0^"), "invalid type: floating point `7.0`, expected u8"},
        {"checkSum string", P, checksum("\"^7\""), "invalid type: string \"7\", expected u8"},
        {"checkSum null", P, checksum("n^ull"), "invalid type: null, expected u8"},
        {"checkSum beyond 64 bits", P, checksum("99999999999999999999^"),
         "invalid value: integer `99999999999999999999`, expected u8"},
        {"both keys missing", P, R"({"Package": {}^})", "missing field `checkSum`"},
        {"package missing", P, R"({"Package": {"checkSum": 1}^})", "missing field `package`"},
        {"top key in lower case", P, R"({"package": {"checkSum": 0, "package": []}}^)",
         "missing field `Package`"},
        {"Package twice", P,
         R"({"Package": {"checkSum": 0, "package": []}, "Package"^: {"checkSum": 0, "package": []}})",
         "duplicate field `Package`"},
        {"checkSum twice, raised before the value", P,
         R"({"Package": {"checkSum": 0, "checkSum"^: "not even read", "package": []}})",
         "duplicate field `checkSum`"},
        {"package as object", P, R"({"Package": {"checkSum": 0, "package": {^}}})",
         "invalid type: map, expected a sequence"},
        {"package as string", P, R"({"Package": {"checkSum": 0, "package": "^x"}})",
         "invalid type: string \"x\", expected a sequence"},
        {"package as null", P, R"({"Package": {"checkSum": 0, "package": n^ull}})",
         "invalid type: null, expected a sequence"},
        {"Package as string", P, R"({"Package": "^x"})",
         "invalid type: string \"x\", expected struct Package"},
        {"whole text a number", P, "4^2",
         "invalid type: integer `42`, expected struct PackageHolder"},
        {"Package positional, checksum only", P, R"({"Package": [0]^})",
         "invalid length 1, expected struct Package with 2 elements"},
        {"Package positional, three elements", P, R"({"Package": [0, [], 1^]})", "expected `]`"},
        {"PackageHolder positional, empty", P, R"([]^)",
         "invalid length 0, expected struct PackageHolder with 1 element"},
        {"second JSON object after the package", P, kEmptyTester + "\n{^}", "trailing characters"},
        {"a stray character after the package", P, kEmptyTester + " x^", "trailing characters"},
        {"syntax error inside a skipped value", P,
         R"({"Note": [1, 2,]^, "Package": {"checkSum": 0, "package": []}})", "trailing comma"},
        {"a multi-line text reports the line", P,
         "{\n  \"Package\": {\n    \"checkSum\": 0,\n    \"package\": []\n  },\n  \"Package\"^: "
         "1\n}",
         "duplicate field `Package`"},
    });
}

// TesterInfo holds four texts, read by key or by position in the order model name, serial number,
// firmware, hardware.
TEST(ReadingErrors, TesterIdentity) {
    const auto P = Reads::tester_package;
    // Wraps the given TesterInfo text as the single holder of an otherwise valid tester package.
    const auto info = [](std::string marked) { return T::tester_package(marked); };
    // With all four keys absent the error names modelName, the first one declared. A number for a
    // text is a type error at its first digit. The holder must be an object with exactly the
    // TesterInfo key: a bare number, an empty array or an empty object each fails at its own spot.
    run({
        {"model name in lower case", P,
         info(R"({"modelname": "QZ", "serialNumber": "1", "firmwareVersion": "1", )"
              R"("hardwareVersion": "1"}^)"),
         "missing field `modelName`"},
        {"all four missing", P, info("{}^"), "missing field `modelName`"},
        {"serial number as a number", P, info(sub(T::kTesterInfo, R"("24-0001")", "1^2345")),
         "invalid type: integer `12345`, expected a string"},
        {"firmware twice", P,
         info(sub(T::kTesterInfo, R"("hardwareVersion")", R"("firmwareVersion"^)")),
         "duplicate field `firmwareVersion`"},
        {"TesterInfo twice", P,
         R"({"Package": {"checkSum": 0, "package": [{"TesterInfo": )" + T::kTesterInfo +
             R"(, "TesterInfo"^: 1}]}})",
         "duplicate field `TesterInfo`"},
        {"holder as a number", P, R"({"Package": {"checkSum": 0, "package": [5^]}})",
         "invalid type: integer `5`, expected struct TesterInfoHolder"},
        {"TesterInfo as a flag", P, info("t^rue"),
         "invalid type: boolean `true`, expected struct TesterInfo"},
        {"positional with three texts", P, info(R"(["a", "b", "c"]^)"),
         "invalid length 3, expected struct TesterInfo with 4 elements"},
        {"positional with five texts", P, info(R"(["a", "b", "c", "d", "^e"])"), "expected `]`"},
        {"holder positional, empty", P, R"({"Package": {"checkSum": 0, "package": [[]^]}})",
         "invalid length 0, expected struct TesterInfoHolder with 1 element"},
        {"holder without its key", P, R"({"Package": {"checkSum": 0, "package": [{}^]}})",
         "missing field `TesterInfo`"},
    });
}

// Covers client holders, clients and machines, with one changed spot in otherwise valid text per
// case.
TEST(ReadingErrors, ClientsAndMachines) {
    const auto C = Reads::client_package;
    // Puts marked in place of from inside the sample machine, then puts that machine in place of
    // the sample client's machine, inside a client package.
    const auto device = [](std::string_view from, std::string_view marked) {
        return T::client_package(sub(T::kClient, T::kDevice, sub(T::kDevice, from, marked)));
    };
    // Lists reject null, and list keys match exactly, so "ClientHolder" inside a holder is skipped
    // as unknown and clientHolder is then missing. Each machine sits in a one-key Device holder
    // whose nested keys are capitalized. Construction year, interval value and auto test code are
    // signed 32-bit: fractions, strings and null are type errors, and out-of-range integers are
    // value errors. finished takes only true or false. A positional machine needs all 13 values,
    // and one bad machine fails the whole package.
    run({
        {"clientHolder null", C,
         R"({"Package": {"checkSum": 1, "package": [{"ClientHolder": {"type": "", "clientHolder": n^ull}}]}})",
         "invalid type: null, expected a sequence"},
        {"type missing", C,
         R"({"Package": {"checkSum": 1, "package": [{"ClientHolder": {"clientHolder": []}^}]}})",
         "missing field `type`"},
        {"list key with a capital C belongs to the level above", C,
         R"({"Package": {"checkSum": 1, "package": [{"ClientHolder": {"type": "", "ClientHolder": []}^}]}})",
         "missing field `clientHolder`"},
        {"device null", C,
         T::client_package(sub(T::kClient, R"("device": [)", R"("device": n^ull, "x": [)")),
         "invalid type: null, expected a sequence"},
        {"machine without its holder", C,
         T::client_package(R"({"code": "1", "name": "n", "device": [)" + T::kDevice + "^]}"),
         "missing field `Device`"},
        {"nested keys in lower case", C,
         T::client_package(
             sub(T::kClient, T::kDevice,
                 R"({"code": "M", "name": "", "serialNumber": "", "inventoryNumber": "", )"
                 R"("additionalInformation": "", "constructionYear": -1, )"
                 R"("testIntervalValue": -1, "testIntervalUnit": "", "autoTestCode": 0, )"
                 R"("finished": false, "site": {}, "location": {}, "manufacturer": {}}^)")),
         "missing field `Site`"},
        {"constructionYear with a fraction", C, device("1262304000", "2019.0^"),
         "invalid type: floating point `2019.0`, expected i32"},
        {"constructionYear as a string", C, device("1262304000", "\"^2019\""),
         "invalid type: string \"2019\", expected i32"},
        {"constructionYear beyond i32", C, device("1262304000", "2147483648^"),
         "invalid value: integer `2147483648`, expected i32"},
        {"testIntervalValue below i32", C,
         device("\"testIntervalValue\": 12", "\"testIntervalValue\": -2147483649^"),
         "invalid value: integer `-2147483649`, expected i32"},
        {"autoTestCode null", C, device("\"autoTestCode\": 3", "\"autoTestCode\": n^ull"),
         "invalid type: null, expected i32"},
        {"finished 1", C, device("true", "1^"), "invalid type: integer `1`, expected a boolean"},
        {"finished as a string", C, device("true", "\"^false\""),
         "invalid type: string \"false\", expected a boolean"},
        {"finished null", C, device("true", "n^ull"), "invalid type: null, expected a boolean"},
        {"name as a number", C, device("\"Press\"", "4^2"),
         "invalid type: integer `42`, expected a string"},
        {"name as an array", C, device("\"Press\"", "[^]"),
         "invalid type: sequence, expected a string"},
        {"Site null", C, device(T::kSite, "n^ull"), "invalid type: null, expected struct Site"},
        {"Location as a string", C, device(R"({"name": "Bay 3"})", "\"^x\""),
         "invalid type: string \"x\", expected struct Location"},
        {"Manufacturer positional, empty", C, device(R"({"name": "Acme"})", "[]^"),
         "invalid length 0, expected struct Manufacturer with 1 element"},
        {"code twice", C, device("\"name\": \"Press\"", "\"code\"^: \"M-8\""),
         "duplicate field `code`"},
        {"machine positional with twelve values", C,
         T::client_package(
             sub(T::kClient, T::kDevice,
                 R"(["M", "n", "s", "i", "a", 1, 2, "u", 3, true, ["c", "n"], ["l"]]^)")),
         "invalid length 12, expected struct Device with 13 elements"},
        {"one bad machine fails the whole package", C,
         T::client_package(sub(T::kClient, "}]}", R"(}, {"Device": {}^}]})")),
         "missing field `code`"},
    });
    // A saved machine list holds bare machine objects, so a Device holder inside it is read as a
    // machine and lacks code.
    run({
        {"saved machine list element given as a holder", Reads::device_list,
         "[" + T::kDevice + R"(, {"Device": )" + T::kDevice + "}^]", "missing field `code`"},
    });
}

// Covers auto test packages and saved wrappers, one changed spot per case.
TEST(ReadingErrors, AutoTests) {
    const auto A = Reads::auto_package;
    const auto W = Reads::wrapper;
    // in_auto edits the sample auto test, in_step edits the sample step inside it, and in edits a
    // record such as a limit, parameter, measurement or result inside that step.
    const auto in_auto = [](std::string_view from, std::string_view marked) {
        return T::auto_package(sub(T::kAuto, from, marked));
    };
    const auto in_step = [&](std::string_view from, std::string_view marked) {
        return in_auto(T::kStep, sub(T::kStep, from, marked));
    };
    const auto in = [&](const std::string& record, std::string_view from, std::string_view marked) {
        return in_step(record, sub(record, from, marked));
    };
    // The package holder key is Auto, not the wrapper's auto. Flags take only true or false.
    // createdOn is signed 64-bit and accepts -1, while modifiedOn is unsigned 64-bit. A limit
    // number is unsigned 32-bit, a multiplier signed 32-bit. temperature is a signed 64-bit
    // integer, so 21.5 and 2.1e1 are refused, the latter reported as `21.0`. Positional records
    // must have their exact element count. limitNr is case-sensitive. One bad auto test fails the
    // whole package.
    run({
        {"AutoHolder with the wrapper's key", A,
         R"({"Package": {"checkSum": 7, "package": [{"auto": )" + T::kAuto + "}^]}}",
         "missing field `Auto`"},
        {"all keys missing names the first", A, T::auto_package("{}^"),
         "missing field `isDefault`"},
        {"stepHolder missing names the last", A,
         in_auto(R"(, "stepHolder": [{"Step": )" + T::kStep + "}]}", "}^"),
         "missing field `stepHolder`"},
        {"EnvironmentHolder in lower case", A,
         T::auto_package(sub(T::kAuto, "\"EnvironmentHolder\"", "\"environmentHolder\"") + "^"),
         "missing field `EnvironmentHolder`"},
        {"isDefault 0", A, in_auto("\"isDefault\": false", "\"isDefault\": 0^"),
         "invalid type: integer `0`, expected a boolean"},
        {"code null", A, in_auto("\"code\": \"A1\"", "\"code\": n^ull"),
         "invalid type: null, expected a string"},
        {"createdOn -1 is fine, modifiedOn -1 is not", A,
         in_auto("\"modifiedOn\": 1600000001", "\"modifiedOn\": -1^"),
         "invalid value: integer `-1`, expected u64"},
        {"createdOn 2^63", A, in_auto("1600000000", "9223372036854775808^"),
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"modifiedOn 2^64", A, in_auto("1600000001", "18446744073709551616^"),
         "invalid value: integer `18446744073709551616`, expected u64"},
        {"createdOn with a fraction", A, in_auto("1600000000", "1.5^"),
         "invalid type: floating point `1.5`, expected i64"},
        {"stepHolder as an object", A,
         in_auto(R"("stepHolder": [)", R"("stepHolder": {^}, "x": [)"),
         "invalid type: map, expected a sequence"},
        {"EnvironmentHolder as a string", A,
         in_auto(R"("EnvironmentHolder": {)", R"("EnvironmentHolder": "^x", "y": {)"),
         "invalid type: string \"x\", expected struct EnvironmentHolder"},
        {"isSingle with a capital", A,
         in_auto(T::kStep, sub(T::kStep, "isSingle", "IsSingle") + "^"),
         "missing field `isSingle`"},
        {"isSingle as a string", A, in_step("\"isSingle\": false", "\"isSingle\": \"^true\""),
         "invalid type: string \"true\", expected a boolean"},
        {"setting null", A,
         in_step(R"("setting": [{"Setting": )" + T::kSetting + "}]", R"("setting": n^ull)"),
         "invalid type: null, expected a sequence"},
        {"Setting without value", A, in(T::kSetting, R"(, "value": "AUTO"})", "}^"),
         "missing field `value`"},
        {"Setting holder without its key", A, in_step(R"({"Setting": )" + T::kSetting + "}", "{}^"),
         "missing field `Setting`"},
        {"Setting holder key twice", A,
         in_step(R"({"Setting": )" + T::kSetting + "}",
                 R"({"Setting": )" + T::kSetting + R"(, "Setting"^: 1})"),
         "duplicate field `Setting`"},
        {"environment without items", A, in_auto(T::kEnvironment, "{}^"), "missing field `items`"},
        {"items as an object", A, in_auto(T::kEnvironment, R"({"items": {^}})"),
         "invalid type: map, expected a sequence"},
        {"EnvironmentItem positional, two elements", A, in_auto(T::kItem, R"(["A", "B"]^)"),
         "invalid length 2, expected struct EnvironmentItem with 3 elements"},
        {"Step positional, eleven elements", A,
         in_auto(T::kStep, R"([true, "", "RPE", [], [], "", "", "", "", [], {"items": []}]^)"),
         "invalid length 11, expected struct Step with 12 elements"},
        {"Limit number -1", A, in(T::kLimit, "\"number\": 1", "\"number\": -1^"),
         "invalid value: integer `-1`, expected u32"},
        {"Limit number 2^32", A, in(T::kLimit, "\"number\": 1", "\"number\": 4294967296^"),
         "invalid value: integer `4294967296`, expected u32"},
        {"multiplier 2^31", A, in(T::kLimit, "\"multiplier\": 1", "\"multiplier\": 2147483648^"),
         "invalid value: integer `2147483648`, expected i32"},
        {"standard 1", A, in(T::kLimit, "\"standard\": true", "\"standard\": 1^"),
         "invalid type: integer `1`, expected a boolean"},
        {"standard null", A, in(T::kLimit, "\"standard\": true", "\"standard\": n^ull"),
         "invalid type: null, expected a boolean"},
        {"calcParameters null", A,
         in(T::kLimit, R"("calcParameters": [)", R"("calcParameters": n^ull, "x": [)"),
         "invalid type: null, expected a sequence"},
        {"Parameter without value", A, in(T::kParameter, R"(, "value": "10"})", "}^"),
         "missing field `value`"},
        {"Limit holder as a number", A, in_step(R"({"Limit": )" + T::kLimit + "}", "9^"),
         "invalid type: integer `9`, expected struct LimitHolder"},
        {"temperature 21.5", A,
         in(T::kMeasurement, "\"temperature\": 21", "\"temperature\": 21.5^"),
         "invalid type: floating point `21.5`, expected i64"},
        {"temperature 2.1e1", A,
         in(T::kMeasurement, "\"temperature\": 21", "\"temperature\": 2.1e1^"),
         "invalid type: floating point `21.0`, expected i64"},
        {"temperature as a string", A,
         in(T::kMeasurement, "\"temperature\": 21", "\"temperature\": \"^21\""),
         "invalid type: string \"21\", expected i64"},
        {"Measurement positional with seven values", A,
         in_step(T::kMeasurement, R"([false, "e", 1, 2, 3, 4, ""]^)"),
         "invalid length 7, expected struct Measurement with 8 elements"},
        {"result as an object", A,
         in(T::kMeasurement, R"("result": [)", R"("result": {^}, "x": [)"),
         "invalid type: map, expected a sequence"},
        {"limitNr in lower case", A, in(T::kResult, "\"limitNr\": 1}", "\"limitnr\": 1}^"),
         "missing field `limitNr`"},
        {"state twice", A, in(T::kResult, "\"result\": \"0.12\"", "\"state\"^: \"OK_RES\""),
         "duplicate field `state`"},
        {"isOverall as a string", A,
         in(T::kResult, "\"isOverall\": true", "\"isOverall\": \"^true\""),
         "invalid type: string \"true\", expected a boolean"},
        {"one bad auto test fails the package", A,
         R"({"Package": {"checkSum": 7, "package": [{"Auto": )" + T::kAuto + R"(}, {"Auto": )" +
             sub(T::kAuto, R"("code": "A1", )", "") + "^}]}}",
         "missing field `code`"},
    });
    // A positional wrapper needs both the auto test and the machine, and auto is required. machine
    // may be null but still counts as present, so a second machine key is a duplicate. A
    // non-object machine is a type error naming struct Device, and one bad wrapper fails the whole
    // saved list.
    run({
        {"wrapper positional with the auto test only", W, "[" + T::kAuto + "]^",
         "invalid length 1, expected struct AutoWrapper with 2 elements"},
        {"wrapper without auto", W, R"({"machine": null}^)", "missing field `auto`"},
        {"machine twice, the first null", W,
         R"({"machine": null, "auto": )" + T::kAuto + R"(, "machine"^: null})",
         "duplicate field `machine`"},
        {"machine as a string", W, T::wrapper(T::kAuto, "\"^x\""),
         "invalid type: string \"x\", expected struct Device"},
        {"machine as false", W, T::wrapper(T::kAuto, "f^alse"),
         "invalid type: boolean `false`, expected struct Device"},
        {"a bad wrapper fails the saved list", Reads::wrapper_list,
         std::string("[")
             .append(T::wrapper())
             .append(", ")
             .append(T::wrapper(T::kAuto, "1^"))
             .append("]"),
         "invalid type: integer `1`, expected struct Device"},
    });
}

TEST(ReadingErrors, NestingLimitCountsFromThePackageObject) {
    // The setting value's first bracket stands at level 12: package, Package, package list,
    // AutoHolder, Auto, step list, StepHolder, Step, setting list, SettingHolder, Setting.
    const auto with_value = [](int depth, bool marked) {
        // depth opening brackets, then the caret if wanted, then as many closing brackets. The
        // caret thus marks the last opening bracket.
        std::string value = std::string(static_cast<std::size_t>(depth), '[') +
                            (marked ? "^" : "") + std::string(static_cast<std::size_t>(depth), ']');
        // The bracket nest replaces the sample setting's "AUTO" value.
        return T::auto_package(sub(T::kAuto, T::kSetting, sub(T::kSetting, "\"AUTO\"", value)));
    };
    // 116 brackets reach level 12 + 115 = 127, which still reads.
    EXPECT_EQ(read(Reads::auto_package, with_value(116, false)), "ok");
    // 117 brackets reach level 128, which is refused at the innermost opening bracket.
    run({{"value at the 128th level", Reads::auto_package, with_value(117, true),
          "recursion limit exceeded"}});
    // A skipped value is passed over whatever its depth.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // 5000 levels under an unknown key of the Setting are skipped without the nesting limit
    // stopping them.
    EXPECT_EQ(read(Reads::auto_package,
                   T::auto_package(sub(T::kAuto, T::kSetting,
                                       sub(T::kSetting, "{", "{\"unknown\": " + deep + ", ")))),
              "ok");
}

TEST(Reading, EnvelopeForms) {
    // Keys in either order, extra keys of any kind skipped, whitespace between all tokens.
    const auto a = tester_info::read_package(
        " \t\r\n{ \"Extra\" : {\"Package\": 1, \"x\": [1, {}]} ,\n \"Package\" :\n {\"package\": "
        "[], "
        "\"note\": [{\"a\": null}], \"checkSum\": 255 } }\n ");
    // The error's to_string is printed if the read fails.
    ASSERT_TRUE(a) << a.error().to_string();
    // 255 is the largest accepted checkSum.
    EXPECT_EQ(a->package.check_sum, 255);
    EXPECT_TRUE(a->package.package.empty());
    // Positional forms at both envelope levels.
    const auto b = tester_info::read_package("[[9, [{\"TesterInfo\": " + T::kTesterInfo + "}]]]");
    ASSERT_TRUE(b) << b.error().to_string();
    EXPECT_EQ(b->package.check_sum, 9);
    ASSERT_EQ(b->package.package.size(), 1u);
    // The serial number comes from the sample TesterInfo text.
    EXPECT_EQ(b->package.package[0].tester_info.serial_number, "24-0001");
    // "-0" is zero, which a byte holds.
    EXPECT_TRUE(tester_info::read_package(R"({"Package": {"checkSum": -0, "package": []}})"));
}

TEST(Reading, TesterIdentities) {
    const auto result = tester_info::read_package(
        R"({"Package": {"checkSum": 3, "package": [{"TesterInfo": {"hardwareVersion": "H", "x": {"y": [1]}, )"
        R"("firmwareVersion": "F", "serialNumber": "S \"1\"", "modelName": ""}, "Note": 1}, )"
        R"({"TesterInfo": ["QZ", "2", "\u00e9", "4"]}]}})");
    ASSERT_TRUE(result) << result.error().to_string();
    const auto& list = result->package.package;
    ASSERT_EQ(list.size(), 2u);
    // An empty text is a valid model name.
    EXPECT_EQ(list[0].tester_info.model_name, "");
    EXPECT_EQ(list[0].tester_info.serial_number, "S \"1\"");
    EXPECT_EQ(list[0].tester_info.firmware_version, "F");
    EXPECT_EQ(list[0].tester_info.hardware_version, "H");
    EXPECT_EQ(list[1].tester_info.model_name, "QZ");
    EXPECT_EQ(list[1].tester_info.serial_number, "2");
    EXPECT_EQ(list[1].tester_info.firmware_version, "\xc3\xa9");
    EXPECT_EQ(list[1].tester_info.hardware_version, "4");
}

TEST(Reading, ClientsWithMachines) {
    // The second machine carries -1 for year and interval and the lowest signed 32-bit value for
    // the auto test code, all within range.
    const std::string second_device =
        sub(sub(sub(T::kDevice, "1262304000", "-1"), "\"testIntervalValue\": 12",
                "\"testIntervalValue\": -1"),
            "\"autoTestCode\": 3", "\"autoTestCode\": -2147483648");
    // The first holder has a Note key before Device that is skipped. The third machine is
    // positional but keeps Manufacturer as an object, so the forms mix within one record. Client
    // keys come in reverse order.
    const std::string client =
        R"({"device": [{"Note": {"Device": 1}, "Device": )" + T::kDevice + R"(}, {"Device": )" +
        second_device +
        R"(}, {"Device": ["c", "n", "s", "i", "a", 1, 2, "u", 3, false, ["sc", "sn"], )"
        R"(["l"], {"name": "m"}]}], "name": "Works", "code": "12"})";
    // The first client holder is empty with an empty type. The second lists its keys in reverse
    // order and holds a client with no machines.
    const auto result = clients::read_package(
        R"({"Package": {"checkSum": 1, "package": [{"ClientHolder": {"type": "", "clientHolder": []}}, )"
        R"({"ClientHolder": {"clientHolder": [{"Client": )" +
        client + R"(}, {"Client": {"code": "-1", "name": "", "device": []}}], "type": "X"}}]}})");
    ASSERT_TRUE(result) << result.error().to_string();
    const auto& holders = result->package.package;
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].client_holder.type, "");
    EXPECT_TRUE(holders[0].client_holder.client_holder.empty());
    ASSERT_EQ(holders[1].client_holder.client_holder.size(), 2u);
    const auto& works = holders[1].client_holder.client_holder[0].client;
    EXPECT_EQ(works.code, "12");
    ASSERT_EQ(works.device.size(), 3u);
    // The values of the sample machine text, in field order.
    const clients::Device expected_first{
        "M-7",     "Press", "SN1", "INV1", "", 1262304000, 12, "MONTH", 3, true, {"S-01", "Hall A"},
        {"Bay 3"}, {"Acme"}};
    EXPECT_EQ(works.device[0].device, expected_first);
    EXPECT_EQ(works.device[1].device.construction_year, -1);
    EXPECT_EQ(works.device[1].device.test_interval_value, -1);
    // The lowest signed 32-bit value survives reading unchanged.
    EXPECT_EQ(works.device[1].device.auto_test_code, -2147483648);
    const clients::Device positional{"c", "n", "s",   "i",          "a",   1,    2,
                                     "u", 3,   false, {"sc", "sn"}, {"l"}, {"m"}};
    // Positional site and location read the same as keyed ones.
    EXPECT_EQ(works.device[2].device, positional);
    EXPECT_TRUE(holders[1].client_holder.client_holder[1].client.device.empty());
}

TEST(Reading, WrappersAndTheirMachines) {
    // Four spellings of a wrapper: machine key absent, machine null, positional with null, and
    // positional with a positional machine.
    const auto without = autos::read_auto_wrapper(R"({"auto": )" + T::kAuto + "}");
    const auto with_null = autos::read_auto_wrapper(T::wrapper(T::kAuto, "null"));
    const auto positional = autos::read_auto_wrapper("[" + T::kAuto + ", null]");
    const auto with_machine = autos::read_auto_wrapper(T::wrapper());
    const auto positional_machine = autos::read_auto_wrapper(
        "[" + T::kAuto +
        R"(, ["M-7", "Press", "SN1", "INV1", "", 1262304000, 12, "MONTH", 3, true, )"
        R"(["S-01", "Hall A"], ["Bay 3"], ["Acme"]]])");
    for (const auto* r : {&without, &with_null, &positional, &with_machine, &positional_machine}) {
        ASSERT_TRUE(*r) << r->error().to_string();
    }
    EXPECT_FALSE(without->machine.has_value());
    // An absent key, null and a positional null all leave the machine empty and the wrappers
    // equal.
    EXPECT_EQ(*without, *with_null);
    EXPECT_EQ(*without, *positional);
    ASSERT_TRUE(with_machine->machine.has_value());
    EXPECT_EQ(with_machine->machine->manufacturer.name, "Acme");
    // A positional machine equals the keyed sample.
    EXPECT_EQ(*with_machine, *positional_machine);
    EXPECT_NE(*with_machine, *without);
}

TEST(Reading, AutoTestFieldsAndLimits) {
    // Sets createdOn to -1 and modifiedOn to the largest unsigned 64-bit value, then the
    // multiplier to the lowest signed 32-bit value and limitNr to -1, all within range.
    auto test = sub(sub(T::kAuto, "1600000000", "-1"), "1600000001", "18446744073709551615");
    test = sub(test, "\"multiplier\": 1", "\"multiplier\": -2147483648");
    test = sub(test, "\"limitNr\": 1", "\"limitNr\": -1");
    test = sub(test, "\"dateTime\": 1700000000", "\"dateTime\": 1240428288");
    test = sub(test, "\"temperature\": 21", "\"temperature\": -999999999");
    // valueLow is a text and is kept as written, without a check that it is a number.
    test = sub(test, "\"valueLow\": \"0\"", "\"valueLow\": \"abc\"");
    const auto result = autos::read_package(T::auto_package(test));
    ASSERT_TRUE(result) << result.error().to_string();
    ASSERT_EQ(result->package.package.size(), 1u);
    const autos::Auto& a = result->package.package[0].auto_;
    EXPECT_EQ(a.created_on, -1);
    // The unsigned 64-bit maximum arrives intact.
    EXPECT_EQ(a.modified_on, 18446744073709551615ull);
    EXPECT_EQ(a.code, "A1");
    EXPECT_TRUE(a.can_add_remove_steps);
    EXPECT_FALSE(a.sequence_is_a_must);
    EXPECT_EQ(a.protection_class, "I");
    ASSERT_EQ(a.step_holder.size(), 1u);
    const autos::Step& step = a.step_holder[0].step;
    EXPECT_EQ(step.function, "RPE");
    EXPECT_EQ(step.test_point, "T1");
    const autos::Limit& limit = step.limit[0].limit;
    EXPECT_EQ(limit.multiplier, -2147483648);
    EXPECT_EQ(limit.value_low, "abc");
    EXPECT_EQ(limit.enabled, "EVAL_ENABLED");
    EXPECT_EQ(limit.calc_parameters[0].parameter.value, "10");
    const autos::Measurement& m = step.measurement[0].measurement;
    // dateTime and temperature take the substituted values as plain integers.
    EXPECT_EQ(m.date_time, 1240428288);
    EXPECT_EQ(m.temperature, -999999999);
    EXPECT_EQ(m.result[0].result.limit_number, -1);
    EXPECT_EQ(m.result[0].result.unit, "Ohm");
    EXPECT_EQ(a.environment.items[0].item.value, "TN");
}

TEST(Reading, StepsAndValueItems) {
    // Step keys come in reverse order. The first setting holder has an extra Limit key and its
    // Setting an extra unit key, both skipped, with a null value. The second Setting is positional
    // with an object value.
    const std::string step =
        R"({"description": "", "EnvironmentHolder": {"items": []}, "measurement": [], "testPoint": "", )"
        R"("controlPanel": "", "subPanel": "", "mainPanel": "", "limit": [], "setting": [)"
        R"({"Setting": {"unit": "V", "value": null, "type": "T", "name": "X"}, "Limit": {"valueLow": 1}}, )"
        R"({"Setting": ["X", "T", {"b": 1, "a": [1.50, "1.50", 1e2]}]}], "function": "HEADER", )"
        R"("standard": "", "isSingle": true})";
    const auto result = autos::read_package(T::auto_package(sub(T::kAuto, T::kStep, step)));
    ASSERT_TRUE(result) << result.error().to_string();
    const autos::Step& s = result->package.package[0].auto_.step_holder[0].step;
    EXPECT_TRUE(s.is_single);
    // Empty lists stay empty rather than failing.
    EXPECT_TRUE(s.limit.empty());
    EXPECT_TRUE(s.measurement.empty());
    EXPECT_TRUE(s.environment.items.empty());
    ASSERT_EQ(s.setting.size(), 2u);
    // A null value is kept as JSON null, not treated as a missing field.
    EXPECT_TRUE(s.setting[0].setting_holder.value.is_null());
    EXPECT_EQ(s.setting[1].setting_holder.name, "X");
    const auto& value = s.setting[1].setting_holder.value;
    // Number kinds survive reading: 1.50 stays a float, "1.50" stays a string, and 1 is an
    // unsigned integer.
    EXPECT_TRUE(value["a"][0].is_number_float());
    EXPECT_TRUE(value["a"][1].is_string());
    EXPECT_TRUE(value["b"].is_number_unsigned());
}
