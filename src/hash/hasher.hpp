// 64-bit hashing: the hasher interface that records feed themselves into, SipHash-1-3 with a
// key of 128 zero bits, and a recording hasher that keeps the bytes it was fed (for tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tvk310_exporter::hash {

class Hasher {
  public:
    virtual ~Hasher() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;

    void write(std::string_view bytes) {
        write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    void write_byte(std::uint8_t byte) { write(std::span(&byte, 1)); }
};

// SipHash-1-3 with both key halves 0. How the feed is split into pieces does not matter.
class SipHasher13 final : public Hasher {
  public:
    using Hasher::write;
    void write(std::span<const std::uint8_t> bytes) override;
    // The hash of everything fed so far; the hasher may be fed further afterwards.
    std::uint64_t finish() const;

  private:
    std::uint64_t v0_ = 0x736f6d6570736575ULL;
    std::uint64_t v1_ = 0x646f72616e646f6dULL;
    std::uint64_t v2_ = 0x6c7967656e657261ULL;
    std::uint64_t v3_ = 0x7465646279746573ULL;
    std::uint64_t tail_ = 0;  // bytes of the block not yet complete, little-endian
    std::size_t length_ = 0;  // all bytes fed
};

class RecordingHasher final : public Hasher {
  public:
    using Hasher::write;
    void write(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tvk310_exporter::hash
