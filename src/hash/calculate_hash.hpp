// `calculate_hash`: the 64-bit SipHash-1-3 (zero key) of a value's hash feed. Pure: a fresh
// hasher per call, the same result in every run and on every machine.
#pragma once

#include <cstdint>

#include "hash/feed.hpp"
#include "hash/hasher.hpp"

namespace tvk310_exporter::hash {

template <class T>
std::uint64_t calculate_hash(const T& value) {
    hash::SipHasher13 hasher;
    hash::feed(hasher, value);
    return hasher.finish();
}

}  // namespace tvk310_exporter::hash
