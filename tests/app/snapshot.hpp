/*
 * Turns a widget, or a saved PNG, into a Picture, which is a size plus a BGRA byte buffer that
 * tests sample pixel by pixel with at(). snapshot() draws the widget through its native window's
 * renderer into a texture and downloads the bytes. load_png() decodes a file with gdk-pixbuf and
 * reorders it into the same BGRA layout, so both sources read alike.
 */
#pragma once
// Pictures of widgets as the window's own renderer draws them (the cairo renderer under Xvfb).
#include <cstdint>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace tvk310_exporter::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;  // premultiplied, as GDK downloads it
    struct Rgb {
        int r, g, b;
    };
    // There is no bounds check, so x must lie in [0,width) and y in [0,height). For example,
    // at(2,1) with width 10 reads bytes 48 to 51 and reverses the blue-first order into r, g, b.
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[2], p[1], p[0]};
    }
};

// Renders `widget`; when `png` is given the picture is also saved there.
inline Picture snapshot(GtkWidget* widget, const std::string& png = {}) {
    Picture pic;
    pic.width = gtk_widget_get_width(widget);
    pic.height = gtk_widget_get_height(widget);
    // A widget without a positive size gives an empty buffer, so callers must not call at() on it.
    if (pic.width <= 0 || pic.height <= 0) return pic;
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snap = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snap, pic.width, pic.height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snap);
    g_object_unref(paintable);
    if (node == nullptr) return {};  // nothing drawn yet: no pixels to look at
    graphene_rect_t viewport =
        GRAPHENE_RECT_INIT(0, 0, static_cast<float>(pic.width), static_cast<float>(pic.height));
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    // The buffer is sized from the texture itself, so the download below writes exactly what was
    // allocated.
    pic.width = gdk_texture_get_width(texture);
    pic.height = gdk_texture_get_height(texture);
    pic.bgra.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
    // A stride of width*4 packs the rows tightly, which is the layout at() indexes.
    gdk_texture_download(texture, pic.bgra.data(), static_cast<gsize>(pic.width) * 4);
    if (!png.empty()) gdk_texture_save_to_png(texture, png.c_str());
    g_object_unref(texture);
    return pic;
}

// Reads a PNG back (gdk-pixbuf, no display needed).
inline Picture load_png(const std::string& path) {
    Picture pic;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    if (pixbuf == nullptr) return pic;
    pic.width = gdk_pixbuf_get_width(pixbuf);
    pic.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
    pic.bgra.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // Rows may carry padding, so each row is reached by rowstride rather than
            // width*channels.
            const guchar* p = src + y * stride + x * channels;
            std::uint8_t* d = &pic.bgra[(static_cast<std::size_t>(y) * pic.width + x) * 4];
            // R, G, B are swapped into B, G, R, and images without alpha get an opaque 255.
            d[0] = p[2], d[1] = p[1], d[2] = p[0], d[3] = channels == 4 ? p[3] : 255;
        }
    g_object_unref(pixbuf);
    return pic;
}

}  // namespace tvk310_exporter::test
