/*
 * Streams bytes into a SipHash-1-3 state. write packs each byte little-endian into a 64-bit tail
 * and, whenever eight bytes are complete, mixes that word in with one round. finish works on a
 * copy of the state, so writing may go on after it.
 */
#include "hash/hasher.hpp"

namespace tvk310_exporter::hash {

namespace {

// Callers pass only 13, 16, 17, 21 or 32, which keeps both shifts within 1..63 as C++ requires.
constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

inline void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
}

}  // namespace

// With a zero key the initial state is the bare constants ("somepseudorandomlygeneratedbytes").
void SipHasher13::write(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        // length_ % 8 is the byte's slot in the word: the fourth byte of a word lands in bits
        // 24..31.
        tail_ |= static_cast<std::uint64_t>(byte) << (8 * (length_ % 8));
        ++length_;
        if (length_ % 8 == 0) {
            v3_ ^= tail_;
            sip_round(v0_, v1_, v2_, v3_);
            v0_ ^= tail_;
            tail_ = 0;
        }
    }
}

std::uint64_t SipHasher13::finish() const {
    std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
    // The last word holds the leftover bytes plus the length's low byte on top: 11 bytes leave 3
    // in the tail with 11 above them, and 300 bytes give 44.
    const std::uint64_t last = tail_ | (static_cast<std::uint64_t>(length_ & 0xFF) << 56);
    v3 ^= last;
    sip_round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    sip_round(v0, v1, v2, v3);
    sip_round(v0, v1, v2, v3);
    sip_round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace tvk310_exporter::hash
