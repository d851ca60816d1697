/*
 * Checks that a CDarkDialog paints its client area dark grey (0x2B2B2B) and gives a child tile
 * that asks for a background brush the same colour. Checks that SetUpCloseButton gives a button
 * that grey as its normal colour, a hover colour, and both images. The tests run on an offscreen
 * host at 96 DPI with the resource images installed, and the fixture clears the image source
 * afterwards.
 */
#include "app/dialogs/dark_dialog.h"

#include <gtest/gtest.h>

#include "controls/scale.h"
#include "controls/tile.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/resources.h"

namespace {

// The template is built once as a function-local static. Ids 1023 and 1010 are the ones
// OnInitDialog binds to the close button and the tile.
const platform::DialogTemplate& SmallTemplate() {
    static const platform::DialogTemplate t{
        .id = 1,
        .cx = 100,
        .cy = 60,
        .items = {{.id = 1023, .x = 70, .y = 5, .cx = 18, .cy = 18},
                  {.id = 1010, .x = 5, .y = 30, .cx = 40, .cy = 20}},
    };
    return t;
}

class SmallDarkDialog : public CDarkDialog {
  public:
    SmallDarkDialog() : CDarkDialog(SmallTemplate(), nullptr) {}
    // The base setup runs first, then the members are bound to their template ids and the close
    // button is styled.
    bool OnInitDialog() override {
        CDarkDialog::OnInitDialog();
        BindItem(m_close, 1023);
        SetUpCloseButton(m_close);
        BindItem(m_tile, 1010);
        return true;
    }
    CModernUIButton m_close;
    CTile m_tile;
};

class DarkDialogTest : public ::testing::Test {
  protected:
    DarkDialogTest() {
        platform::InstallResourceImages();
        SetDisplayScale(96);
    }
    ~DarkDialogTest() override { platform::SetImageResourceSource(nullptr); }

    platform::OffscreenHost host{{1280, 1024}, 96};
};

TEST_F(DarkDialogTest, ErasesToTheDarkBackgroundAndAnswersIt) {
    SmallDarkDialog dialog;
    // The step runs while the dialog is modal. A corner pixel and an inner one must both be the
    // dark grey, and ending with kIdOk makes DoModal return it.
    host.ScriptModal([&](platform::Window& w) {
        EXPECT_EQ(host.Pixel(w, 2, 2), 0x2B2B2Bu);
        EXPECT_EQ(host.Pixel(w, 140, 90), 0x2B2B2Bu);
        EXPECT_EQ(dialog.m_tile.RequestBackgroundBrush(), 0x2B2B2Bu);
        dialog.EndDialog(platform::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
}

TEST_F(DarkDialogTest, CloseButtonSetUp) {
    struct Case {
        std::optional<COLORREF> hover;
        COLORREF expected;
    };
    // Without a hover colour, hover becomes 0x303030. When the normal grey is passed, hover equals
    // normal.
    const Case cases[] = {{std::nullopt, 0x303030}, {0x2B2B2B, 0x2B2B2B}};
    for (const Case& c : cases) {
        CModernUIButton button;
        if (c.hover) {
            SetUpCloseButton(button, *c.hover);
        } else {
            SetUpCloseButton(button);
        }
        EXPECT_EQ(button.m_normalColor, 0x2B2B2Bu);
        EXPECT_EQ(button.m_hoverColor, c.expected);
        EXPECT_TRUE(ImageHasPixels(button.m_image));
        EXPECT_TRUE(ImageHasPixels(button.m_hoverImage));
    }
}

}  // namespace
