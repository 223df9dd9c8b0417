#pragma once
// Image files whose header states a size their data does not hold: what a decoder does with the
// stated size, before it reaches the pixels, shows without spending the pixels' memory.
#include <cstdint>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace tvk310_exporter::test {

inline std::uint32_t crc32_of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void append_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void append_chunk(std::string& out, const std::string& type_and_data) {
    append_be32(out, static_cast<std::uint32_t>(type_and_data.size() - 4));
    out += type_and_data;
    append_be32(out, crc32_of(type_and_data));
}

// The signature, the IHDR chunk of an 8-bit RGB PNG and an empty IDAT chunk (a decoder tells the
// size when it meets the pixel data), and nothing after them.
inline std::string png_header(std::uint32_t width, std::uint32_t height) {
    std::string header = "IHDR";
    append_be32(header, width);
    append_be32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    append_chunk(out, header);
    append_chunk(out, "IDAT");
    return out;
}

// A real 16 x 16 JPEG whose frame header is made to state `width` x `height` (at most 65535).
inline std::string jpeg_stating(std::uint16_t width, std::uint16_t height) {
    GdkPixbuf* small = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
    gdk_pixbuf_fill(small, 0x2060C0FFu);
    gchar* data = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(small, &data, &size, "jpeg", nullptr, nullptr);
    g_object_unref(small);
    std::string bytes(data, size);
    g_free(data);
    // SOFn: marker, length (2), precision (1), height (2), width (2).
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            (static_cast<unsigned char>(bytes[i + 1]) & 0xF0) == 0xC0 &&
            static_cast<unsigned char>(bytes[i + 1]) != 0xC4) {
            bytes[i + 5] = static_cast<char>(height >> 8), bytes[i + 6] = static_cast<char>(height);
            bytes[i + 7] = static_cast<char>(width >> 8), bytes[i + 8] = static_cast<char>(width);
            break;
        }
    return bytes;
}

}  // namespace tvk310_exporter::test
