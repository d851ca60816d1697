/*
 * Tests a picture box that loads named PNG resources and shows them in a 150 x 150 window at (50,
 * 50), according to a fit mode, a percentage and an alignment. The tests also cover its
 * background, its frame and its link behaviour. Pictures come from the fixture's fake images, all
 * in the same colour, so the shown area can be measured as that colour's bounding box.
 */
#include "controls/image_container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/ui/open_link.h"

namespace {

using platform::Rect;
using testing_controls::FakeImages;
using testing_controls::FindColor;
using testing_controls::Owner;

class ImageContainerTest : public ::testing::Test {
  protected:
    ImageContainerTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 400, 300), {});
        box.CreateChild(owner, 1029, Rect::from_size(50, 50, 150, 150));
        images.Add(L"IDP_WIDE", 200, 100, 0x0000C0);
        images.Add(L"IDP_TALL", 100, 200, 0x0000C0);
        images.Add(L"IDP_SMALL", 40, 20, 0x0000C0);
    }
    Rect Shown() {
        box.Invalidate();
        // Tolerance 8 allows for scaling blur at the edges, and the translation puts the result in
        // the box's own coordinates.
        return FindColor(host, owner, box.WindowRect(), 0x0000C0, 8).translated(-50, -50);
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    FakeImages images;
    Owner owner;
    CImageContainer box;
};

TEST_F(ImageContainerTest, FitModesGiveTheDisplaySize) {
    struct Case {
        const wchar_t* image;
        int fitMode, percent, alignment;
        Rect shown;
    };
    // Mode 2 fits the picture inside the box, so 200 x 100 becomes 150 x 75 centred at y 37. Mode
    // 1 scales by the percentage, giving 100 x 50. Mode 3 stretches to the whole box. Mode 0, and
    // the unknown mode 7, keep the natural size. Alignment 16 centres the picture, for example 40
    // x 20 at ((150 - 40) / 2, (150 - 20) / 2) = (55, 65), while alignment 0 puts it at the top
    // left.
    const Case cases[] = {
        {L"IDP_WIDE", 2, 0, 16, Rect::from_size(0, 37, 150, 75)},
        {L"IDP_TALL", 2, 0, 16, Rect::from_size(37, 0, 75, 150)},
        {L"IDP_WIDE", 1, 50, 16, Rect::from_size(25, 50, 100, 50)},
        {L"IDP_SMALL", 3, 0, 16, Rect::from_size(0, 0, 150, 150)},
        {L"IDP_SMALL", 0, 0, 16, Rect::from_size(55, 65, 40, 20)},
        {L"IDP_SMALL", 7, 0, 16, Rect::from_size(55, 65, 40, 20)},
        {L"IDP_SMALL", 0, 0, 0, Rect::from_size(0, 0, 40, 20)},
        {L"IDP_WIDE", 0, 0, 16, Rect::from_size(0, 25, 150, 100)},  // cut on the sides
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(box.LoadResourceImage(c.image));
        box.m_fitMode = c.fitMode;
        box.m_percent = c.percent;
        box.m_alignment = c.alignment;
        EXPECT_EQ(Shown(), c.shown) << c.fitMode << " " << c.percent;
        // The second check shows that the layout does not drift between paints.
        EXPECT_EQ(Shown(), c.shown) << "at the next paint too";
    }
}

TEST_F(ImageContainerTest, BackgroundIsTheOwnersUnlessItHasItsOwn) {
    // Unknown names fail, and so does a lower-case prefix.
    EXPECT_FALSE(box.LoadResourceImage(L"IDP_MISSING"));
    EXPECT_FALSE(box.LoadResourceImage(L"idp_WIDE"));
    box.m_frame = true;
    EXPECT_EQ(host.Pixel(owner, 60, 60), 0x00FF00u);
    // With no picture loaded, no frame is drawn even though the frame flag is set.
    EXPECT_EQ(host.Pixel(owner, 50, 50), 0x00FF00u);  // no picture, no frame
    EXPECT_GT(owner.brushRequests, 0);
    int asked = owner.brushRequests;
    box.m_ownBkColor = true;
    box.m_bkColor = 0x2B2B2B;
    box.Invalidate();
    EXPECT_EQ(host.Pixel(owner, 60, 60), 0x2B2B2Bu);
    // With its own colour, the box no longer asks the owner for a brush.
    EXPECT_EQ(owner.brushRequests, asked);
}

TEST_F(ImageContainerTest, FrameRunsRoundThePictureOrAlongTheEdges) {
    box.m_frame = true;
    ASSERT_TRUE(box.LoadResourceImage(L"IDP_SMALL"));
    box.Invalidate();
    // The frame outlines the picture itself: 40 x 20 at (50 + 55, 50 + 65).
    EXPECT_EQ(FindColor(host, owner, box.WindowRect(), platform::kDarkShadowColor),
              Rect::from_size(105, 115, 40, 20));
    EXPECT_EQ(host.Pixel(owner, 106, 116), 0x0000C0u);  // the outline only
    ASSERT_TRUE(box.LoadResourceImage(L"IDP_WIDE"));    // wider than the box
    box.Invalidate();
    // A picture wider than the box is cut, so the frame runs along the box's left and right edges
    // and around the picture's visible height.
    EXPECT_EQ(FindColor(host, owner, box.WindowRect(), platform::kDarkShadowColor),
              Rect::from_size(50, 75, 150, 100));
    box.m_ownBkColor = true;
    box.Invalidate();
    // With its own background, the frame runs around the whole box.
    EXPECT_EQ(FindColor(host, owner, box.WindowRect(), platform::kDarkShadowColor),
              Rect::from_size(50, 50, 150, 150));
}

TEST_F(ImageContainerTest, LinkShowsTheHandOpensAndStillClicks) {
    std::vector<std::string> opened;
    // Replaces the link opener with a recorder for this test and puts the earlier one back at the
    // end.
    platform::LinkOpener previous = platform::SetLinkOpener([&](const std::string& uri) {
        opened.push_back(uri);
        return true;
    });
    host.MoveTo(owner, {100, 100});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Arrow);
    host.Click(owner, {100, 100});
    EXPECT_TRUE(opened.empty());
    EXPECT_THAT(owner.clicks, ::testing::ElementsAre(1029));

    box.m_isLink = true;
    box.SetText(L"https://donate.example.com");
    // Moved to a point different from the last move.
    host.MoveTo(owner, {101, 100});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::Hand);
    host.Click(owner, {100, 100});
    EXPECT_EQ(box.m_url, L"https://donate.example.com");
    // Backslashes instead of slashes: the box does not pass this address to the opener, but still
    // reports the click.
    box.m_url = L"http:\\\\covers.example.com";  // not a web address
    host.Click(owner, {100, 100});
    EXPECT_THAT(opened, ::testing::ElementsAre("https://donate.example.com"));
    EXPECT_THAT(owner.clicks, ::testing::ElementsAre(1029, 1029, 1029));
    platform::SetLinkOpener(std::move(previous));
}

}  // namespace
