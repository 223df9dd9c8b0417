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

inline void append_le16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
inline void append_le32(std::string& out, std::uint32_t value) {
    append_le16(out, value & 0xFFFF);
    append_le16(out, value >> 16);
}

// The header of a picture in `format` ("gif", "bmp", "pnm", "tga", "tiff", "xpm", "xbm", "svg")
// stating `width` x `height` (at most 65535 each for gif and tga), and no pixel data after it.
inline std::string header_stating(const std::string& format, std::uint32_t width,
                                  std::uint32_t height) {
    std::string out;
    const auto w = std::to_string(width);
    const auto h = std::to_string(height);
    if (format == "gif") {
        out = "GIF89a";
        append_le16(out, width), append_le16(out, height);
        out += std::string("\x00\x00\x00", 3);  // no colour table
        out += '\x2C';                          // the first image's descriptor
        append_le16(out, 0), append_le16(out, 0), append_le16(out, width), append_le16(out, height);
        out += std::string("\x00\x08", 2);  // no local table; the code size, then no data
    } else if (format == "bmp") {
        out = "BM";
        append_le32(out, 54), append_le32(out, 0), append_le32(out, 54);
        append_le32(out, 40), append_le32(out, width), append_le32(out, height);
        append_le16(out, 1), append_le16(out, 24);
        for (int i = 0; i < 6; ++i) append_le32(out, 0);
    } else if (format == "pnm") {
        out = "P6\n" + w + " " + h + "\n255\n";
    } else if (format == "tga") {
        out = std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
        append_le16(out, width), append_le16(out, height);
        out += std::string("\x18\x20", 2);  // 24 bits, top-left origin
    } else if (format == "tiff") {
        out = std::string("II*\x00", 4);
        append_le32(out, 8);
        struct Entry {
            std::uint16_t tag, type;
            std::uint32_t value;
        };
        const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                 {259, 3, 1},     {262, 3, 1},      {273, 4, 200},
                                 {277, 3, 1},     {278, 4, height}, {279, 4, width}};
        append_le16(out, sizeof entries / sizeof entries[0]);
        for (const auto& e : entries) {
            append_le16(out, e.tag), append_le16(out, e.type), append_le32(out, 1);
            if (e.type == 3)
                append_le16(out, e.value), append_le16(out, 0);
            else
                append_le32(out, e.value);
        }
        append_le32(out, 0);
    } else if (format == "xpm") {
        out =
            "/* XPM */\nstatic char * logo[] = {\n\"" + w + " " + h + " 1 1\",\n\"a c #FFFFFF\",\n";
    } else if (format == "xbm") {
        out = "#define logo_width " + w + "\n#define logo_height " + h +
              "\nstatic unsigned char logo_bits[] = {\n0x00, ";
    } else if (format == "svg") {
        out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
              "\"><rect width=\"10\" height=\"10\"/></svg>\n";
    }
    return out;
}

}  // namespace tvk310_exporter::test
