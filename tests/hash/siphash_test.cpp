/*
 * Tests the SipHash-1-3 hasher against a table of hashes computed independently, then tests how
 * values are turned into bytes before they are hashed. from_hex turns each table entry into bytes,
 * sip runs one fresh hasher over them, and the results are compared with the table. The feed tests
 * capture the exact byte stream with a RecordingHasher: a text ends in one 0xff, and a list begins
 * with its length. calculate_hash is then checked to be SipHash of that same stream.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hash/calculate_hash.hpp"
#include "hash/feed.hpp"
#include "hash/hasher.hpp"

namespace hash = tvk310_exporter::hash;
using tvk310_exporter::hash::calculate_hash;

namespace {

// Reads two hex digits per byte, so "0aff" gives {0x0a, 0xff}; with an odd count the last lone
// digit is dropped, because the loop needs i + 1 inside the text.
std::vector<std::uint8_t> from_hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Hashes the bytes with a single write on a fresh hasher, with no key set, which is how the
// table's values were made.
std::uint64_t sip(const std::vector<std::uint8_t>& bytes) {
    hash::SipHasher13 hasher;
    hasher.write(bytes);
    return hasher.finish();
}

// Reference values: Python 3.11's hash() of a bytes object is SipHash-1-3 with both key halves 0
// when the interpreter runs with PYTHONHASHSEED=0; it prints the result as a signed 64-bit
// number. Obtained with
//   PYTHONHASHSEED=0 python3 -c 'print(hash(bytes.fromhex("...")))'
// (Python 3.11.7). Python answers 0 for the empty input by a special case and would print -2 for
// a hash of -1, so neither of those is in the table.
struct Reference {
    const char* hex;
    std::int64_t python_hash;
};

// Lengths run up to 64 bytes on purpose, so inputs that fill no 8-byte word, exactly one or two,
// and several are all covered; entry 12 is the 64-byte one used for the split test.
constexpr Reference kReferences[] = {
    {"61", 4644417185603328019},
    {"6162", 6148830537548944441},
    {"616263", -4594863902769663758},
    {"61626364656667", 7904145750247929094},
    {"6162636465666768", 4574395652268504554},
    {"616263646566676869", -532774252720507163},
    {"6162636465666768696a6b6c6d6e6f", 2293029479765367930},
    {"6162636465666768696a6b6c6d6e6f70", -7712962755478248686},
    {"ffffffff", 5963905586759915234},
    {"55ff454e554dff22414322ff", 4618298326347141235},
    {"ffff2222ff", 8132479782717460669},
    {"ff6e756c6cff", -107707722917462427},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2"
     "e2"
     "f303132333435363738393a3b3c3d3e3f",
     8493894268803903686},
    {"5a6b6f75c5a16b6120e29c93", -8722766468011314631},
    {"00", 7541581120933061747},
    {"0000000000000000", -4800647303603446203},
};

}  // namespace

TEST(SipHash13, MatchesIndependentImplementation) {
    for (const auto& reference : kReferences) {
        const auto bytes = from_hex(reference.hex);
        // finish() gives an unsigned value; casting it keeps the same 64 bits read as signed,
        // which is the form the table holds.
        EXPECT_EQ(static_cast<std::int64_t>(sip(bytes)), reference.python_hash) << reference.hex;
    }
}

TEST(SipHash13, EmptyInputIsTheRealHashNotPythonsZero) {
    // Python's 0 for b"" is its own special case; the algorithm itself gives a non-zero value.
    EXPECT_NE(sip({}), 0u);
    // Writing no bytes leaves the hasher as it was made, so a hasher that was never written to
    // must finish with the same value.
    EXPECT_EQ(sip({}), hash::SipHasher13{}.finish());
}

TEST(SipHash13, SplittingTheFeedDoesNotChangeTheResult) {
    const auto bytes = from_hex(kReferences[12].hex);  // 64 bytes
    // cut1 moves in steps of 3 and cut2 in steps of 5 from cut1, so the pieces take every
    // alignment against 8-byte words, including empty pieces (cut1 = 0, or cut2 = cut1) and an
    // empty tail when cut2 reaches 64.
    for (std::size_t cut1 = 0; cut1 <= bytes.size(); cut1 += 3) {
        for (std::size_t cut2 = cut1; cut2 <= bytes.size(); cut2 += 5) {
            hash::SipHasher13 hasher;
            hasher.write(std::span(bytes).subspan(0, cut1));
            hasher.write(std::span(bytes).subspan(cut1, cut2 - cut1));
            hasher.write(std::span(bytes).subspan(cut2));
            ASSERT_EQ(static_cast<std::int64_t>(hasher.finish()), kReferences[12].python_hash)
                << cut1 << " " << cut2;
        }
    }
}

// The expected stream shows each text as its bytes followed by one 0xff, so the empty text feeds a
// lone 0xff.
TEST(HashFeed, TextsAreTheirBytesAndAnFFSeparator) {
    hash::RecordingHasher recorder;
    hash::feed(recorder, std::string("ab"));
    hash::feed(recorder, std::string(""));
    hash::feed(recorder, std::string("\xc3\xa9"));
    EXPECT_EQ(recorder.bytes(), from_hex("6162ffffc3a9ff"));
}

// The outer length 2, then the first inner list's length 1, its text and 0xff, then the second
// inner list's length 0; each length is 8 bytes, least significant byte first.
TEST(HashFeed, ListsGiveTheirLengthFirstSoNestingCannotCollide) {
    // [["a"], []] and [[], ["a"]] hold the same texts but must feed differently.
    std::vector<std::vector<std::string>> one{{"a"}, {}};
    std::vector<std::vector<std::string>> two{{}, {"a"}};
    hash::RecordingHasher r1, r2;
    hash::feed(r1, one);
    hash::feed(r2, two);
    EXPECT_EQ(r1.bytes(), from_hex("0200000000000000"
                                   "0100000000000000"
                                   "61ff"
                                   "0000000000000000"));
    EXPECT_NE(r1.bytes(), r2.bytes());
    EXPECT_NE(calculate_hash(one), calculate_hash(two));
}

// Expected stream: the int32 as four bytes least significant first, the flag as one byte, an empty
// optional as 00, and a full one as 01 followed by its value.
TEST(HashFeed, IntegersFlagsAndOptionals) {
    hash::RecordingHasher recorder;
    hash::feed(recorder, std::int32_t{-2});
    hash::feed(recorder, true);
    hash::feed(recorder, std::optional<std::uint8_t>{});
    hash::feed(recorder, std::optional<std::uint8_t>{7});
    EXPECT_EQ(recorder.bytes(), from_hex("feffffff"
                                         "01"
                                         "00"
                                         "0107"));
}

namespace {
struct Pair {
    std::string a;
    std::string b;
    // calculate_hash uses this member to feed the struct, so the two texts go in one after the
    // other, each ending in its separator.
    void hash_feed(hash::Hasher& hasher) const {
        hash::feed_text(hasher, a);
        hash::feed_text(hasher, b);
    }
};
}  // namespace

TEST(CalculateHash, IsSipHashOfTheFeed) {
    const Pair pair{"U", "ENUM"};
    EXPECT_EQ(calculate_hash(pair), sip(from_hex("55ff454e554dff")));
    EXPECT_EQ(calculate_hash(pair), calculate_hash(Pair{"U", "ENUM"}));
    // The separator keeps these apart: the first feeds "ab", 0xff, "c", 0xff and the second feeds
    // "a", 0xff, "bc", 0xff, which are different streams even though the letters are the same.
    EXPECT_NE(calculate_hash(Pair{"ab", "c"}), calculate_hash(Pair{"a", "bc"}));
}
