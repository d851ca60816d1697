// A page in printer dots on a PDF surface: what is drawn lands on the dots
// it names once the page is rasterised at the printer's resolution.
#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas.h"

namespace platform {
namespace {

using namespace testing;

constexpr int kDpi = 600;

class PdfPage : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plakato-gfx-pdf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A one-inch page drawn by `draw`, rasterised without antialiasing.
    template <typename Draw>
    cairo_surface_t* DrawAndRasterise(Draw draw) {
        const std::string pdf = dir_ + "/page.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 72, 72);
        {
            DeviceContext dc(surface, 72.0 / kDpi);
            EXPECT_TRUE(dc.ok());
            draw(dc);
        }
        cairo_surface_finish(surface);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        const std::string command = "pdftoppm -r " + std::to_string(kDpi) +
                                    " -aa no -aaVector no -png -singlefile " + pdf + " " + dir_ +
                                    "/page";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return cairo_image_surface_create_from_png((dir_ + "/page.png").c_str());
    }

    static COLORREF At(cairo_surface_t* png, int x, int y) {
        const BitmapView view{
            cairo_image_surface_get_data(png), cairo_image_surface_get_stride(png),
            cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
        return view.PixelAt(x, y);
    }

    std::string dir_;
};

TEST_F(PdfPage, DeviceUnitsAreThePrintersDots) {
    cairo_surface_t* png = DrawAndRasterise([](DeviceContext& dc) {
        dc.FillSolidRect({100, 200, 300, 250}, kRed);
        dc.SelectBrush(Brush::Null());
        dc.Rectangle(400, 400, 500, 500);
    });
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), kDpi);
    EXPECT_EQ(At(png, 100, 200), kRed);
    EXPECT_EQ(At(png, 299, 249), kRed);
    EXPECT_EQ(At(png, 99, 220), kWhite);
    EXPECT_EQ(At(png, 300, 220), kWhite);
    EXPECT_EQ(At(png, 150, 250), kWhite);
    // A width-0 outline is one dot: 400..499, nothing inside or beyond.
    EXPECT_EQ(At(png, 400, 450), kBlack);
    EXPECT_EQ(At(png, 499, 450), kBlack);
    EXPECT_EQ(At(png, 401, 450), kWhite);
    EXPECT_EQ(At(png, 500, 450), kWhite);
    EXPECT_EQ(At(png, 450, 400), kBlack);
    EXPECT_EQ(At(png, 450, 401), kWhite);
    cairo_surface_destroy(png);
}

TEST_F(PdfPage, PixelBlocksAndOrCopiesReachThePage) {
    const std::uint8_t blue_bgr[] = {255, 0, 0};
    cairo_surface_t* png = DrawAndRasterise([&](DeviceContext& dc) {
        dc.OffsetOrigin(50, 50);
        dc.DrawPixels({.rows = blue_bgr, .stride = 3, .width = 1, .height = 1}, {0, 0, 100, 100},
                      StretchMode::Nearest);
        // OR of a white-and-black mask, as a disc label does on its page.
        DeviceContext mask = DeviceContext::CreateMemory(2, 1);
        mask.FillSolidRect({0, 0, 1, 1}, kWhite);
        dc.StretchBlt(0, 0, 100, 100, mask, 0, 0, 2, 1, RasterOp::SourcePaint);
    });
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(At(png, 60, 60), kWhite);   // under the white half
    EXPECT_EQ(At(png, 140, 140), kBlue);  // under the black half
    EXPECT_EQ(At(png, 160, 140), kWhite);
    cairo_surface_destroy(png);
}

}  // namespace
}  // namespace platform
