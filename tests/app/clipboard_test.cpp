// Pictures pasted from the desktop's clipboard, under Xvfb with GTK's own
// clipboard, and from the seam the main window tests fill.
#include "platform/ui/clipboard.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "image_fixtures.h"
#include "platform/image/kit.h"

namespace {

// A clipboard source that returns whatever picture the test put in its field, so the paste path
// runs without a desktop clipboard.
class FixedClipboard : public platform::ClipboardSource {
  public:
    std::optional<platform::ClipboardPicture> picture;
    std::optional<platform::ClipboardPicture> ReadPicture() override { return picture; }
};

// Each row is rounded up to a multiple of four bytes. For example, width 5 gives 15 bytes, rounded
// to 16 with the last byte left zero. One filled row is repeated height times.
std::string Bgr24Rows(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string row(rowBytes, '\0');
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<char>(blue);
        row[3 * x + 1] = static_cast<char>(green);
        row[3 * x + 2] = static_cast<char>(red);
    }
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += row;
    }
    return rows;
}

TEST(Clipboard, TakesAPackedBitmapFirstAndKeepsThePictureWithoutOne) {
    FixedClipboard clipboard;
    // The source stays installed until the end of the test, where it is cleared so later tests
    // don't read this object.
    platform::SetClipboardSource(&clipboard);
    CxImage image;
    ASSERT_TRUE(image.Create(3, 3, 24));

    // A failed paste leaves the image as it was, which the width of 3 confirms.
    EXPECT_FALSE(platform::PasteClipboardPicture(image));  // nothing offered
    EXPECT_EQ(ImagePixelWidth(image), 3);

    clipboard.picture.emplace();
    clipboard.picture->packedDib = {1, 2, 3};  // not a bitmap
    EXPECT_FALSE(platform::PasteClipboardPicture(image));
    EXPECT_EQ(ImagePixelWidth(image), 3);

    image_fixtures::DibSpec desc;
    desc.width = 5;
    desc.height = 2;
    desc.pixels = Bgr24Rows(5, 2, 0x10, 0x20, 0x30);
    const std::string dib = image_fixtures::PackedDib(desc);
    clipboard.picture->packedDib.assign(dib.begin(), dib.end());
    // Both a 5x2 packed bitmap and 7x7 pixels are offered, and the resulting width of 5 shows the
    // bitmap is taken first.
    ASSERT_TRUE(clipboard.picture->pixels.Create(7, 7, 24));
    ASSERT_TRUE(platform::PasteClipboardPicture(image));
    EXPECT_EQ(ImagePixelWidth(image), 5);
    EXPECT_EQ(ImagePixelHeight(image), 2);

    // With no bitmap bytes, the 7x7 pixels are used instead.
    clipboard.picture->packedDib.clear();
    ASSERT_TRUE(platform::PasteClipboardPicture(image));
    EXPECT_EQ(ImagePixelWidth(image), 7);
    platform::SetClipboardSource(nullptr);
}

TEST(Clipboard, ReadsAPictureThatGtkPutOnTheDesktopClipboard) {
    // The test is skipped when GTK finds no display to open.
    if (!gtk_init_check(nullptr, nullptr)) {
        GTEST_SKIP() << "no display";
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 6, 4);
    ASSERT_NE(pixbuf, nullptr);
    // The fill value is RGBA, so red is 0xFF, green 0x80, blue 0x00 and alpha 0xFF, which are the
    // channels checked below.
    gdk_pixbuf_fill(pixbuf, 0xFF8000FF);  // opaque orange
    gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pixbuf);
    g_object_unref(pixbuf);

    CxImage image;
    ASSERT_TRUE(platform::PasteClipboardPicture(image));
    ASSERT_EQ(ImagePixelWidth(image), 6);
    ASSERT_EQ(ImagePixelHeight(image), 4);
    platform::PaletteColor c = image.ColorAt(2, 2);
    EXPECT_EQ(c.red, 0xFF);
    EXPECT_EQ(c.green, 0x80);
    EXPECT_EQ(c.blue, 0x00);
    // The desktop clipboard is cleared so the picture doesn't reach other tests.
    gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

}  // namespace
