/*
 * Checks that auto-test and machine records survive a write and a read. Fixture JSON is read into
 * packages, and the machines are gathered from the nested client package. Each test is paired with
 * a machine, and the pretty JSON written for them must match expected files byte for byte. That
 * text is then read back, must equal the records, and must write the same bytes again. Two more
 * tests pin the key order of single records and push extreme strings and 32-bit integers through a
 * machine record.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/autos.hpp"
#include "models/clients.hpp"
#include "texts.hpp"

using namespace tvk310_exporter::models;
namespace T = models_test;
using models_test::sub;

namespace {

// Opens in binary mode so line ends stay as stored and the byte comparisons stay exact; a file
// that does not open fails the test with its name, and the test goes on with whatever was read.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TVK_FIXTURES_DIR) + "/models/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Pairs each auto test with the first machine of the same code, as the screens do.
std::vector<autos::AutoWrapper> wrap(const autos::PackageHolder& tests,
                                     const std::vector<clients::Device>& machines) {
    std::vector<autos::AutoWrapper> wrappers;
    for (const auto& holder : tests.package.package) {
        // Each wrapper starts without a machine, so a test whose device code matches no machine is
        // kept unpaired rather than dropped.
        autos::AutoWrapper wrapper{holder.auto_, std::nullopt};
        for (const auto& machine : machines) {
            if (machine.code == holder.auto_.device_code) {
                wrapper.machine = machine;
                break;
            }
        }
        // The wrappers keep the order of the tests in the package, which the expected file relies
        // on.
        wrappers.push_back(std::move(wrapper));
    }
    return wrappers;
}

}  // namespace

// The fixtures touch every field of every record, with keys out of order, unknown keys,
// positional forms, escapes and values of every kind; the expected files were made from them by
// an independent Python implementation (tests/fixtures/models/make_expected.py).
TEST(RoundTrip, FixturesWriteExactlyTheExpectedFiles) {
    const auto tests = autos::read_package(fixture("auto_package.json"));
    ASSERT_TRUE(tests) << tests.error().to_string();
    // The check sum is only read and compared with the fixture's value here.
    EXPECT_EQ(tests->package.check_sum, 255);
    const auto clients_package = clients::read_package(fixture("client_package.json"));
    ASSERT_TRUE(clients_package) << clients_package.error().to_string();
    std::vector<clients::Device> machines;
    // Flattens package, client holder, client and device into one list in file order; the fixture
    // holds exactly two machines.
    for (const auto& holder : clients_package->package.package) {
        for (const auto& client : holder.client_holder.client_holder) {
            for (const auto& device : client.client.device) machines.push_back(device.device);
        }
    }
    ASSERT_EQ(machines.size(), 2u);
    const auto wrappers = wrap(*tests, machines);

    // Kept as text so it can be both compared with the expected file and used as the input of the
    // read-back.
    const std::string written = autos::to_pretty_json(wrappers);
    EXPECT_EQ(written, fixture("auto_wrappers.expected.json"));
    EXPECT_EQ(clients::to_pretty_json(machines), fixture("machines.expected.json"));

    // What was written reads back equal and writes again byte for byte.
    const auto back = autos::read_auto_wrapper_list(written);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, wrappers);
    // Writing the read-back wrappers gives the same bytes, so no field is lost or written in
    // another form.
    EXPECT_EQ(autos::to_pretty_json(*back), written);
    const auto machines_back = clients::read_device_list(clients::to_pretty_json(machines));
    ASSERT_TRUE(machines_back);
    EXPECT_EQ(*machines_back, machines);
}

TEST(RoundTrip, SingleRecordsWriteTheirKeysInDeclarationOrder) {
    // The expected text shows the writer's layout: two-space indent, one key per line, no final
    // line end.
    autos::EnvironmentItem item{"FREQUENCY", "STRING", autos::JsonValue("50")};
    tvk310_exporter::json::PrettyWriter writer;
    autos::write(writer, item);
    EXPECT_EQ(writer.str(),
              "{\n  \"name\": \"FREQUENCY\",\n  \"type\": \"STRING\",\n  \"value\": \"50\"\n}");

    // A machine with extra keys and another key order writes its thirteen keys only.
    const auto device =
        clients::read_device(sub(T::kDevice, "{\"code\": \"M-7\", ", "{\"remark\": 1, ")
                                 .insert(1, "\"code\": \"M-7\", "));
    // The reader must accept the unknown "remark" key rather than refuse the record.
    ASSERT_TRUE(device) << device.error().to_string();
    const std::string text = clients::to_pretty_json(*device);
    // Keys the record does not declare are not written back.
    EXPECT_EQ(text.find("remark"), std::string::npos);
    // The first 32 characters show "code" written first and "name" second, as the record declares
    // them.
    EXPECT_EQ(text.substr(0, 32), "{\n  \"code\": \"M-7\",\n  \"name\": \"Pr");
}

TEST(RoundTrip, AnyTextsAndIntegersSurvive) {
    // The explicit length 10 keeps the embedded NUL and the control bytes after it, which a plain
    // string literal would cut at the NUL; the other entries cover an empty text, quotes, a
    // backslash and multi-byte UTF-8.
    const std::vector<std::string> texts = {"",
                                            "\"quoted\"",
                                            "back\\slash",
                                            "\xc5\xa1\xe2\x9c\x93",
                                            std::string("nul\0tab\t\x1f\x7f", 10),
                                            "\xf0\x9f\x98\x80"};
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int.
    const std::vector<std::int32_t> numbers = {0, -1, 2147483647, -2147483647 - 1};
    for (const auto& text : texts) {
        for (const auto number : numbers) {
            // Every text field gets the same string and every integer field the same number; the
            // flag is true only for negative numbers, so both values occur across the 6 × 4 = 24
            // records.
            const clients::Device device{text,         text,   text,  text,   text,
                                         number,       number, text,  number, number < 0,
                                         {text, text}, {text}, {text}};
            // The whole record must compare equal after one write and read.
            const auto back = clients::read_device(clients::to_pretty_json(device));
            ASSERT_TRUE(back) << back.error().to_string();
            EXPECT_EQ(*back, device);
        }
    }
}
