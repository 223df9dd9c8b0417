// Telling a tester's reply, heard from any byte on, from other talk on a port.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <string_view>

#include "communication/packages.hpp"
#include "communication/reply_shape.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::communication {
namespace {

namespace sim = tester_sim;

// One second of the line at 115200 baud.
constexpr std::size_t SECOND = 11520;

bool looks_like_reply(std::string_view stream) {
    ReplyShape shape;
    shape.feed(stream);
    return shape.looks_like_reply();
}

// The packages as the tester may send them unindented: one line each, then the end byte.
std::string compact_reply(const std::vector<std::string>& packages) {
    std::string out(BANNER_LINE);
    for (const auto& p : packages) out += p;
    out += EOT;
    return out;
}

// A package with what a cut can fall into: escapes, characters of several bytes, literals,
// signed numbers with exponents, empty containers.
std::string tricky_package() {
    nlohmann::ordered_json record = {
        {"name", "Müller \"Šťastný\" \\ 電気 – ok"}, {"comment", "a\tb\nc/d"},
        {"flags", {true, false, nullptr}},           {"values", {-1.5e-7, 1e16, 0, -42}},
        {"empty", nlohmann::ordered_json::object()}, {"none", nlohmann::ordered_json::array()},
    };
    return nlohmann::ordered_json{
        {"Package", {{"checkSum", 7}, {"package", {{{"Client", record}}}}}}}
        .dump();
}

// Every part of a reply reads as one, wherever the listening starts: each byte of the first
// stretch (every state a cut can leave), then a spread over the rest; pretty-printed and compact.
TEST(ReplyShape, AReplyReadsAsOneFromAnyByteOn) {
    const sim::Packages packages = sim::default_packages();
    std::vector<std::string> all = {tricky_package()};
    all.insert(all.end(), packages.test_results.begin(), packages.test_results.end());
    all.insert(all.end(), packages.clients.begin(), packages.clients.end());
    constexpr std::size_t WINDOW = 2048;
    for (const std::string& reply : {sim::reply_bytes(all), compact_reply(all)}) {
        ASSERT_GT(reply.size(), 4 * WINDOW);
        for (std::size_t at = 0; at + WINDOW <= reply.size(); at += at < 1500 ? 1 : 97)
            ASSERT_TRUE(looks_like_reply(std::string_view(reply).substr(at, WINDOW)))
                << "from byte " << at << ": " << std::string_view(reply).substr(at, 80);
    }
}

// The large data set's packages of a quarter megabyte and more, whose marker comes once: a
// second of the line from anywhere inside them.
TEST(ReplyShape, ASecondOfALargePackageReadsAsAReply) {
    const sim::Packages large = sim::large_packages();
    for (const std::string& reply :
         {sim::reply_bytes({large.test_results[0]}), sim::reply_bytes(large.clients),
          compact_reply({large.test_results[0]})}) {
        ASSERT_GT(reply.size(), 20 * SECOND);
        for (std::size_t at = 0; at + SECOND <= reply.size(); at += 997)
            ASSERT_TRUE(looks_like_reply(std::string_view(reply).substr(at, SECOND)))
                << "from byte " << at;
    }
}

// Heard across the end of one reply into the next, and in small pieces.
TEST(ReplyShape, TheEndOfOneReplyAndTheStartOfTheNextReadAsAReply) {
    const sim::Packages packages = sim::default_packages();
    const std::string first = sim::reply_bytes(packages.test_results);
    const std::string next = sim::reply_bytes(packages.clients);
    const std::string stream = first.substr(first.size() - 700) + next.substr(0, next.size() - 1);
    ReplyShape shape;
    for (std::size_t at = 0; at < stream.size(); at += 3)
        shape.feed(std::string_view(stream).substr(at, 3));
    EXPECT_TRUE(shape.looks_like_reply());
}

std::string repeated(std::string_view piece, std::size_t size) {
    std::string out;
    while (out.size() < size) out += piece;
    return out;
}

// What other devices send: never a reply, however long and wherever it is heard from.
TEST(ReplyShape, OtherTalkIsNoReply) {
    std::mt19937 random(1);
    std::string noise(4 * SECOND, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    std::string printable_noise(4 * SECOND, '\0');
    for (char& c : printable_noise) c = static_cast<char>(0x20 + random() % 0x5f);
    const struct {
        const char* what;
        std::string stream;
        bool breaks_json = true;  // false: JSON's tokens, but no keys
    } cases[] = {
        {"the lines of a GPS",
         repeated("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
                  "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n",
                  4 * SECOND)},
        {"binary noise", noise},
        {"printable noise", printable_noise},
        {"prose in lines",
         repeated("The pump on line 3 reached 23.5 degrees, all values nominal.\r\n", 4 * SECOND)},
        {"prose on one line, no quotes", repeated("temperature 23.5 humidity 40 ", 4 * SECOND)},
        {"prose with quotes and colons",
         repeated("Operator said \"stop\": the belt halted at 12:30.\r\n", 4 * SECOND)},
        {"numbers and commas", repeated("12.5,13.0,-4,1e3\r\n", 4 * SECOND), false},
        {"key=value logs", repeated("level=info msg=\"port opened\" id=3\r\n", 4 * SECOND)},
        {"JSON whose keys are no names",
         repeated("{\"temp C\": 21.5, \"rel. hum\": 40}\r\n", 4 * SECOND)},
        {"banners alone", repeated("QZ-4410\r\n", 4 * SECOND), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t at : {0, 1, 2, 7, 100, 1001}) {
            EXPECT_FALSE(looks_like_reply(std::string_view(c.stream).substr(at))) << at;
            // The same talk after a reply's end byte: the keys before it do not count; and,
            // when it breaks JSON, after the middle of a reply.
            const std::string tail = sim::reply_bytes(sim::default_packages().clients);
            EXPECT_FALSE(looks_like_reply(tail.substr(tail.size() / 2) + c.stream.substr(at)));
            if (c.breaks_json) {
                EXPECT_FALSE(looks_like_reply(tail.substr(tail.size() / 2, tail.size() / 2 - 1) +
                                              c.stream.substr(at)));
            }
        }
    }
}

}  // namespace
}  // namespace tvk310_exporter::communication
