/*
 * Tests the image helpers: picking an image type from a path's extension, taking the file name
 * from a path, deciding and applying the turn of a landscape scan, and choosing the template whose
 * shape is closest to an image. The AutoDetect fixture builds templates directly in the global
 * TemplateList and clears it after each test. AutoDetectTemplateForShape returns an index into
 * that list, or -1 when the list is empty.
 */
#include "templates/image_helpers.h"

#include <gtest/gtest.h>

#include "templates/cover_template.h"

namespace {

TEST(GetImageType, ByExtension) {
    // Matching ignores case but takes the whole text after the last dot. So "jpe", a trailing
    // space and "pngx" are unknown, and a dot in a folder name does not count.
    struct Case {
        const wchar_t* path;
        int expected;
    } cases[] = {
        {L"/home/u/cover.bmp", IMAGE_TYPE_BMP},
        {L"cover.GIF", IMAGE_TYPE_GIF},
        {L"cover.jpg", IMAGE_TYPE_JPG},
        {L"/a/cover.JPEG", IMAGE_TYPE_JPG},
        {L"cover.Png", IMAGE_TYPE_PNG},
        {L"cover.jpe", IMAGE_TYPE_UNKNOWN},
        {L"cover.", IMAGE_TYPE_UNKNOWN},
        {L"cover", IMAGE_TYPE_UNKNOWN},
        {L"/home/my.scans/cover", IMAGE_TYPE_UNKNOWN},
        {L"cover.png ", IMAGE_TYPE_UNKNOWN},
        {L"cover.pngx", IMAGE_TYPE_UNKNOWN},
        {L"cover.tar.gif", IMAGE_TYPE_GIF},
        {L"", IMAGE_TYPE_UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetImageType(c.path), c.expected) << c.path;
    }
}

TEST(GetFileNamePart, AfterTheLastSlash) {
    EXPECT_EQ(GetFileNamePart(L"/home/u/My Covers/front.jpg"), L"front.jpg");
    // A path without any slash gives an empty name rather than the whole path, and so does a
    // trailing slash.
    EXPECT_EQ(GetFileNamePart(L"front.jpg"), L"");
    EXPECT_EQ(GetFileNamePart(L"/home/u/"), L"");
}

TEST(IsAutoRotateShape, RatiosAsTheyComputeInDoubles) {
    struct Case {
        // Two bands of height against width turn: one from 0.45 up to at least 0.6, and one from
        // at least 0.673 up to 0.723. The ratios 0.62 and 0.623 lie between them and do not turn,
        // 0.449 and 0.724 fall just outside, and a zero side never turns.
        int width, height;
        bool turned;
    } cases[] = {
        {1000, 673, true},  {1000, 700, true},  {1000, 500, true},  {1000, 620, false},
        {1000, 800, false}, {100, 100, false},  {1000, 450, true},  {1000, 600, true},
        {1000, 723, true},  {1000, 623, false}, {1000, 449, false}, {1000, 724, false},
        {0, 0, false},      {0, 500, false},    {1000, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAutoRotateShape(c.width, c.height), c.turned) << c.width << "x" << c.height;
    }
}

TEST(AutoRotateImage, TurnsLandscapeCoversUpright) {
    struct Case {
        int width, height, turnedWidth, turnedHeight;
    } cases[] = {
        {1000, 673, 673, 1000}, {240, 120, 120, 240}, {1000, 620, 1000, 620}, {100, 100, 100, 100}};
    for (const Case& c : cases) {
        CxImage image;
        ASSERT_TRUE(image.Create(c.width, c.height, 24));
        // A turn swaps width and height, so 240 x 120 becomes 120 x 240; shapes that
        // IsAutoRotateShape refuses keep their size.
        AutoRotateImage(image);
        EXPECT_EQ(ImagePixelWidth(image), c.turnedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(ImagePixelHeight(image), c.turnedHeight) << c.width << "x" << c.height;
    }
    CxImage empty;
    // An image without pixels stays without pixels.
    AutoRotateImage(empty);
    EXPECT_FALSE(ImageHasPixels(empty));
}

class AutoDetect : public testing::Test {
  protected:
    void TearDown() override { TemplateList = CTemplateList(); }

    // Sets only width, height and the auto-detect mark; every other field keeps its default.
    static void Add(double width, double height, int autoDetect) {
        CoverTemplate t;
        t.Width = width;
        t.Height = height;
        t.AutoDetect = autoDetect;
        TemplateList.m_templates.push_back(t);
    }
};

TEST_F(AutoDetect, ClosestMarkedShapeWins) {
    Add(120, 120, 1);
    Add(183, 273, 1);
    Add(130, 184, 0);
    // 1000 x 1400 has the shape 1 : 1.4. The marked 183 x 273 (about 1.49) is nearer than the
    // marked 120 x 120, and 130 x 184 (about 1.415) would be nearest but is not marked.
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 1400), 1);
    CxImage image;
    ASSERT_TRUE(image.Create(100, 140, 8));
    EXPECT_EQ(AutoDetectTemplate(image), 1);
    // An image without pixels gives 0, not -1, while the list has templates. The square matches
    // 120 x 120 exactly, and even 1000 x 100 is nearer in shape to the square than to 183 x 273.
    EXPECT_EQ(AutoDetectTemplate(CxImage()), 0);
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 1000), 0);
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 100), 0);
}

TEST_F(AutoDetect, TiesGoToTheEarlierTemplate) {
    Add(100, 100, 0);
    Add(120, 240, 1);
    Add(60, 120, 1);
    // 500 x 1000 is exactly the shape of both marked templates, 120 x 240 and 60 x 120; the
    // earlier one, index 1, is kept.
    EXPECT_EQ(AutoDetectTemplateForShape(500, 1000), 1);
}

TEST_F(AutoDetect, EmptyListNoneMarkedAndNoWidth) {
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 1000), -1);
    Add(120, 120, 0);
    // Templates exist but none is marked, so the result is 0.
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 1000), 0);
    Add(0, 120, 1);
    Add(120, 240, 1);
    // The marked template of zero width is passed over, and the unmarked square is no candidate,
    // so the 120 x 240 at index 2 wins even for a square scan.
    EXPECT_EQ(AutoDetectTemplateForShape(1000, 1000), 2);
    // A scan of zero width also gives 0.
    EXPECT_EQ(AutoDetectTemplateForShape(0, 1000), 0);
}

}  // namespace
