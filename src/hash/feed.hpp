// How values enter a hasher. A record feeds itself through a member `hash_feed(Hasher&) const`
// or a free `hash_feed(Hasher&, const T&)` found by argument-dependent lookup; texts, integers,
// flags, lists and optionals have the feeds below.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "hash/hasher.hpp"

namespace tvk310_exporter::hash {

// A text: its UTF-8 bytes, then the byte 0xFF (which no UTF-8 text holds), so that adjacent
// texts cannot run into each other.
inline void feed_text(Hasher& hasher, std::string_view text) {
    hasher.write(text);
    hasher.write_byte(0xFF);
}

// An integer: its bytes in little-endian order, as wide as its type.
template <std::integral T>
void feed_integer(Hasher& hasher, T value) {
    using U = std::make_unsigned_t<T>;
    auto bits = static_cast<U>(value);
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    hasher.write(std::span<const std::uint8_t>(bytes, sizeof(T)));
}

template <class T>
concept HasMemberFeed = requires(const T& value, Hasher& hasher) {
    value.hash_feed(hasher);
};

template <class T>
concept HasFreeFeed = requires(const T& value, Hasher& hasher) {
    hash_feed(hasher, value);
};

template <class T>
void feed(Hasher& hasher, const T& value);

namespace detail {
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
}  // namespace detail

// The generic feed: texts as above, bool as one byte 0 or 1, integers little-endian, a list its
// length (64 bits) and then its elements, an optional a byte 0 for none or 1 and the value.
template <class T>
void feed(Hasher& hasher, const T& value) {
    if constexpr (HasMemberFeed<T>) {
        value.hash_feed(hasher);
    } else if constexpr (HasFreeFeed<T>) {
        hash_feed(hasher, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        feed_text(hasher, std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        hasher.write_byte(value ? 1 : 0);
    } else if constexpr (std::is_integral_v<T>) {
        feed_integer(hasher, value);
    } else if constexpr (std::is_enum_v<T>) {
        feed_integer(hasher, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (detail::is_vector<T>::value) {
        feed_integer(hasher, static_cast<std::uint64_t>(value.size()));
        for (const auto& element : value) feed(hasher, element);
    } else if constexpr (detail::is_optional<T>::value) {
        hasher.write_byte(value ? 1 : 0);
        if (value) feed(hasher, *value);
    } else {
        static_assert(sizeof(T) == 0, "this type has no hash feed");
    }
}

}  // namespace tvk310_exporter::hash
