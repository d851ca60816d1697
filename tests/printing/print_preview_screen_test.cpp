// The print preview on a real display: a private Xvfb, the GTK host, a
// screenshot taken with ImageMagick's import and a click given by xdotool.
#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../platform/print/print_test_support.h"
#include "../support/private_display.h"
#include "../support/run_loop.h"
#include "config/language_table.h"
#include "controls/scale.h"
#include "platform/text/codecs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gtk_host.h"
#include "print_fixture.h"
#include "printing/print_preview.h"

// Last: the X headers define names (None, Status) that others use.
#include <gdk/gdkx.h>

namespace print_test {
namespace {

// Solid colour of the 8 x 8 cover picture set up in SetUp; the screenshot must show exactly this
// value where the cover is drawn.
constexpr COLORREF kCover = 0x404040;

// Scans every GTK toplevel and returns the last one whose title matches exactly, or null if none
// does; only the list is freed, not the windows in it.
GtkWindow* NativeWindow(const char* title) {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
        if (t && std::string(t) == title)
            found = GTK_WINDOW(w->data);
    }
    g_list_free(windows);
    return found;
}

using test_support::RunLoopUntil;

// Runs the loop until no events are pending, so the preview has finished painting before the
// screenshot is taken.
void Settle() {
    EXPECT_TRUE(test_support::RunLoopUntilIdle());
}

// X window id as a decimal string, the form that import and xdotool take; the widget must already
// be realized, or it has no GDK window.
std::string Xid(GtkWindow* window) {
    return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window))));
}

// Treats each pixel as one native 32-bit word laid out as 0xAARRGGBB, drops the alpha and repacks
// the rest; for example 0xFF404040 becomes MakeColor(0x40, 0x40, 0x40), which equals kCover.
COLORREF PixelOf(cairo_surface_t* shot, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot);
    uint32_t rgb = reinterpret_cast<const uint32_t*>(row)[x];
    return platform::MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class PreviewOnScreenTest : public PrintingTest {
  protected:
    // The host is created only after the private display is known to exist, and the display scale
    // follows the host's DPI so that the page scale matches the real screen.
    void SetUp() override {
        PrintingTest::SetUp();
        ASSERT_TRUE(UsePrivateCupsd());
        ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
        host.emplace();
        SetDisplayScale(host->ScreenDpi());
        SetDefaultTexts();
        LanguageTable.SetDefaultText(1005, L"Print Preview");
        TemplateList.m_templates = {MakeTemplate(COORD_AUTO, 0, 120, 120)};
        CoverImage = SolidPicture(8, 8, kCover);
    }
    // Frees the preview first, then the main window, and the host last, because both windows need
    // the host while they are destroyed.
    void TearDown() override {
        printer.m_preview.reset();
        platform::SetMainWindow(nullptr);
        mainWindow.DestroyWindow();
        host.reset();
        PrintingTest::TearDown();
    }

    std::optional<platform::GtkHost> host;
    platform::Window mainWindow;
};

TEST_F(PreviewOnScreenTest, OpensDrawsItsPageAndClosesBackToTheMainWindow) {
    mainWindow.CreateTopLevel(nullptr, {40, 40, 440, 340}, {}, L"Plakato");
    platform::SetMainWindow(&mainWindow);
    GtkWindow* mainNative = NativeWindow("Plakato");
    ASSERT_NE(mainNative, nullptr);
    // The main window must be mapped before the preview opens, so that its later hiding can
    // actually be seen.
    ASSERT_TRUE(RunLoopUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(mainNative)); }));

    printer.OnPrintPreview();
    ASSERT_TRUE(printer.m_previewOpen) << platform::ToUtf8(hooks.failure);
    CViewPrintPreview& preview = *printer.m_preview;
    GtkWindow* native = NativeWindow("Plakato - Print Preview");
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] {
        return gtk_widget_get_mapped(GTK_WIDGET(native)) &&
               !gtk_widget_get_mapped(GTK_WIDGET(mainNative));
    }));
    Settle();

    // The screenshot: the window's own pixels as the X server shows them.
    std::string png = std::string(PLAKATO_BIN_DIR) + "/../print-preview-screen.png";
    int status = -1;
    print_test::Run({"import", "-window", Xid(native), "png:" + png}, &status);
    ASSERT_EQ(status, 0);
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(shot), preview.WindowRect().width());
    EXPECT_EQ(cairo_image_surface_get_height(shot), preview.WindowRect().height());
    // Maps a printer dot to a window pixel: the page origin plus the dot times the page scale,
    // truncated. For example, dot 2550 at a scale of 0.1 lands 255 pixels from the page's left
    // edge.
    auto dot = [&](int x, int y) {
        double s = preview.PageScale();
        return PixelOf(shot, preview.PageRect().left + (int)(x * s),
                       preview.PageRect().top + (int)(y * s));
    };
    EXPECT_EQ(dot(2550, 1650), kCover);         // the cover in the upper half
    EXPECT_EQ(dot(2550, 4950), 0xFFFFFFu);      // white paper below it
    // Pixel (2, 2) lies in the top-left corner of the window, outside the page.
    EXPECT_EQ(PixelOf(shot, 2, 2), 0x2B2B2Bu);  // the button bar
    cairo_surface_destroy(shot);

    // Close, clicked as a user would.
    platform::Rect close = preview.m_close.WindowRect();
    // With --window, xdotool takes the coordinates relative to that window, so the centre of the
    // close button's window rectangle is used directly.
    print_test::Run({"xdotool", "mousemove", "--window", Xid(native),
                     std::to_string((close.left + close.right) / 2),
                     std::to_string((close.top + close.bottom) / 2), "click", "1"},
                    &status);
    ASSERT_EQ(status, 0);
    // The flag clears first; the mapped states of the two windows may swap back only on later loop
    // passes.
    ASSERT_TRUE(RunLoopUntil([&] { return !printer.m_previewOpen; }));
    EXPECT_TRUE(RunLoopUntil([&] {
        return gtk_widget_get_mapped(GTK_WIDGET(mainNative)) &&
               !gtk_widget_get_mapped(GTK_WIDGET(native));
    }));
    EXPECT_EQ(platform::MainWindow(), &mainWindow);
    EXPECT_TRUE(mainWindow.IsVisible());
}

}  // namespace
}  // namespace print_test
