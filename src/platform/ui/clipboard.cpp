/*
 * Reads a picture from the GTK clipboard. BMP data offered under any of three MIME names comes
 * first, with its file header stripped to leave a packed bitmap. Otherwise any image GTK can give
 * as a pixbuf is copied into a 24-bit Image, with alpha when present. PasteClipboardPicture reads
 * through a ClipboardSource, the desktop one unless a test installed another, and decodes
 * whichever form came back.
 */
#include "platform/ui/clipboard.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/image/kit.h"

namespace platform {
namespace {

// A BMP file is a packed bitmap behind a 14-byte file header.
constexpr size_t kBmpFileHeaderBytes = 14;

// Accepts only 8-bit RGB pixbufs with enough channels. Each pixel's bytes are written in reverse
// order into the Image row, and alpha goes to the separate alpha row.
bool TakePixbuf(GdkPixbuf* pixbuf, Image& out) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < (alpha ? 4 : 3)) {
        return false;
    }
    Image image;
    if (!image.Create(width, height, 24) || (alpha && !image.CreateAlpha())) {
        return false;
    }
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        // Each row starts at stride times y, which skips any padding GTK puts at the end of a
        // pixbuf row.
        const guchar* from = pixels + static_cast<size_t>(stride) * y;
        uint8_t* to = image.Row(y);
        for (int x = 0; x < width; ++x, from += channels) {
            to[3 * x] = from[2];
            to[3 * x + 1] = from[1];
            to[3 * x + 2] = from[0];
            if (alpha) {
                image.AlphaRow(y)[x] = from[3];
            }
        }
    }
    // `out` changes only after the whole copy succeeded; an early false leaves it as it was.
    out.Swap(image);
    return true;
}

class DesktopClipboard : public ClipboardSource {
  public:
    std::optional<ClipboardPicture> ReadPicture() override {
        // Without a default display there is no clipboard to ask, so no GTK clipboard call is
        // made.
        if (!gdk_display_get_default()) {
            return std::nullopt;
        }
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        ClipboardPicture picture;
        for (const char* target : {"image/bmp", "image/x-bmp", "image/x-MS-bmp"}) {
            // Blocks until the owner answers or the request fails; null means this target was not
            // offered, and the next name is tried.
            GtkSelectionData* data =
                gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern_static_string(target));
            if (!data) {
                continue;
            }
            gint length = 0;
            const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
            // The data must be longer than the 14-byte header and start with the BM signature; for
            // example, 100 bytes give an 86-byte packed bitmap.
            if (bytes && length > static_cast<gint>(kBmpFileHeaderBytes) &&
                std::memcmp(bytes, "BM", 2) == 0) {
                picture.packedDib.assign(bytes + kBmpFileHeaderBytes, bytes + length);
            }
            // The selection data is freed in every case, after its bytes were copied.
            gtk_selection_data_free(data);
            if (!picture.packedDib.empty()) {
                return picture;
            }
        }
        // Fallback: GTK converts any image it is offered into a pixbuf, which is owned here and
        // unreffed after the copy.
        GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(clipboard);
        if (!pixbuf) {
            return std::nullopt;
        }
        bool taken = TakePixbuf(pixbuf, picture.pixels);
        g_object_unref(pixbuf);
        if (!taken) {
            return std::nullopt;
        }
        return picture;
    }
};

ClipboardSource* testSource = nullptr;

}  // namespace

void SetClipboardSource(ClipboardSource* source) {
    testSource = source;
}

bool PasteClipboardPicture(Image& image) {
    DesktopClipboard desktop;
    // The desktop source lives only for this call; a test source takes its place while it is set.
    ClipboardSource& source = testSource ? *testSource : desktop;
    std::optional<ClipboardPicture> picture = source.ReadPicture();
    if (!picture) {
        return false;
    }
    if (!picture->packedDib.empty()) {
        // A packed bitmap wins over pixels; on a decode failure the result is false.
        return ImageFromPackedDib(image, picture->packedDib.data(), picture->packedDib.size());
    }
    if (!picture->pixels.HasPixels()) {
        return false;
    }
    image.Swap(picture->pixels);
    return true;
}

}  // namespace platform
