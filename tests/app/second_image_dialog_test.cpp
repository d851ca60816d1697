/*
 * Drives CSecondImageDialog on the off-screen host. The fixture fills MainCoverMatches and
 * SecondCoverMatches from semicolon lists and turns matching on. chooser_.answers queues the file
 * dialog's replies and clipboard_ stands in for the clipboard. Selecting, pasting, clearing and
 * changing the format write straight into the globals SecondImage, SecondImagePath and
 * SecondTemplateIndex, and m_paper points at SecondImage. The name edits are taken into the lists
 * on close or Enter but not on Escape. The last test opens the dialog from the main window.
 */
#include "app/dialogs/second_image_dialog.h"

#include "app/dialogs/second_image_dialog_template.h"
#include "config/list_text.h"
#include "dialog_fixture.h"
#include "platform/ui/input.h"

namespace {

using dialog_testing::DialogTest;
using main_window_testing::SolidBmp;
using platform::Rect;

constexpr image_fixtures::Rgb kBlue{20, 40, 220};

class SecondImageDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Entries keep their spaces: the first list becomes "-f", " - f" and "front", and the edit
        // shows them joined back with semicolons.
        SplitList(L"-f; - f;front", MainCoverMatches);
        SplitList(L"-b; - b;back", SecondCoverMatches);
        OptFindMatchingCover = 1;
    }
    void PutPictureOnClipboard(int width, int height) {
        image_fixtures::DibSpec desc;
        desc.width = width;
        desc.height = height;
        // Dropping SolidBmp's 54 header bytes leaves only the pixel rows, which PackedDib wraps
        // with the given size. emplace replaces any picture left from earlier.
        desc.pixels = SolidBmp(width, height, kBlue).substr(54);
        const std::string dib = image_fixtures::PackedDib(desc);
        clipboard_.picture.emplace();
        clipboard_.picture->packedDib.assign(dib.begin(), dib.end());
    }
};

TEST_F(SecondImageDialogTest, OpensEmptyWithTheOverlayAndTheFirstTemplate) {
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        EXPECT_EQ(d.m_formatCombo.m_curSel, 0);
        EXPECT_EQ(d.m_statusHeader.Text(), L"No Image selected");
        EXPECT_EQ(d.m_paper.m_pSecondImage, nullptr);
        EXPECT_TRUE(d.m_paper.m_overlay);
        const Rect paper = d.m_paper.WindowRect();
        // The upper half is dark with the red cross in its middle.
        EXPECT_EQ(host_->Pixel(d, paper.left + 4, paper.top + 4), 0x2B2B2Bu);
        const COLORREF cross =
            host_->Pixel(d, paper.left + paper.width() / 2, paper.top + paper.height() / 4);
        EXPECT_GT(platform::RedOf(cross), 180);
        EXPECT_LT(platform::GreenOf(cross), 80);
        EXPECT_EQ(host_->Pixel(d, 5, 5), 0x2B2B2Bu);
    });
}

TEST_F(SecondImageDialogTest, LayoutFollowsTheMainWindowsMetrics) {
    struct Case {
        int dpi;
        int paperLeft;
    };
    // At 96 dpi the paper's left edge is at 431 and at 144 dpi at 623. The exact tile rectangles
    // and colours are checked only at 96.
    for (const Case& c : {Case{96, 431}, Case{144, 623}}) {
        UseDpi(c.dpi);
        CSecondImageDialog dialog;
        Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
            EXPECT_EQ(d.m_paper.WindowRect().left, c.paperLeft);
            EXPECT_EQ(d.m_formatCombo.WindowRect().left, c.paperLeft);
            EXPECT_FALSE(d.m_printTile.IsVisible());
            if (c.dpi != 96) {
                return;
            }
            EXPECT_EQ(d.m_selectTile.WindowRect(), Rect::from_size(28, 78, 179, 87));
            EXPECT_EQ(d.m_rotateTile.WindowRect(), Rect::from_size(698, 78, 87, 87));
            EXPECT_EQ(d.m_pasteTile.WindowRect(), Rect::from_size(698, 170, 87, 87));
            EXPECT_EQ(d.m_clearTile.WindowRect(), Rect::from_size(698, 262, 87, 87));
            EXPECT_EQ(d.m_statusHeader.WindowRect().top, 464);
            EXPECT_EQ(d.m_selectTile.m_color, 0xC35A0Au);
            EXPECT_EQ(d.m_rotateTile.m_color, 0x008B00u);
            EXPECT_EQ(d.m_pasteTile.m_color, 0x2748D3u);
            EXPECT_EQ(d.m_clearTile.m_color, 0xAB3351u);
            EXPECT_TRUE(d.m_statusHeader.m_rightAlign);
            EXPECT_TRUE(d.m_statusHeader.m_pathEllipsis);
            host_->SavePng(d, PngPath("second_image_dialog_offscreen.png"));
        });
    }
}

// Close and Enter store the edits even while matching is off and the edits are read-only. "a;;b"
// keeps its empty middle entry as {"a", "", "b"}, and an empty edit gives an empty list.
TEST_F(SecondImageDialogTest, CloseAndEnterTakeTheNamesEscapeDoesNot) {
    struct Case {
        const char* how;
        int click;  // or 0 for the key
        unsigned key;
        bool taken;
    };
    const Case cases[] = {
        {"close", second_id::kClose, 0, true},
        {"Enter", 0, platform::kKeyReturn, true},
        {"Escape", 0, platform::kKeyEscape, false},
    };
    for (const Case& c : cases) {
        // The lists are reset every round because a case that takes the names overwrites them.
        SplitList(L"-f", MainCoverMatches);
        SplitList(L"-b", SecondCoverMatches);
        OptFindMatchingCover = 0;  // read-only: the texts are still taken
        CSecondImageDialog dialog;
        Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
            EXPECT_TRUE(d.m_match1Edit.IsReadOnly());
            EXPECT_EQ(d.m_match1Edit.Text(), L"-f");
            d.m_match1Edit.SetText(L"a;;b");
            d.m_match2Edit.SetText(L"");
            if (c.click != 0) {
                Click(d, c.click);
            } else {
                // Focus is put in the edit so that the key goes through it, showing that Enter and
                // Escape still reach the dialog from there.
                d.m_match1Edit.SetFocus();
                Key(d, c.key);
            }
        });
        if (c.taken) {
            EXPECT_EQ(MainCoverMatches, (std::vector<std::wstring>{L"a", L"", L"b"})) << c.how;
            EXPECT_TRUE(SecondCoverMatches.empty()) << c.how;
        } else {
            EXPECT_EQ(MainCoverMatches, (std::vector<std::wstring>{L"-f"})) << c.how;
            EXPECT_EQ(SecondCoverMatches, (std::vector<std::wstring>{L"-b"})) << c.how;
        }
    }
}

// The typed ";x" survives the paste. The pasted 31-pixel picture replaces the 40-pixel file,
// clears SecondImagePath and changes the status line. On close, "x" becomes the last name in the
// list.
TEST_F(SecondImageDialogTest, TypedNamesStayOverAPasteAndThePasteHasNoPath) {
    const std::wstring back = Write("back.bmp", SolidBmp(40, 60, kBlue));
    chooser_.answers = {{back}};
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        Click(d, second_id::kSelectImage);
        EXPECT_EQ(SecondImagePath, back);
        EXPECT_EQ(d.m_statusHeader.Text(), back);
        Click(d, second_id::kMatch1Edit);
        Type(d, L";x");
        PutPictureOnClipboard(31, 40);
        Click(d, second_id::kPaste);
        EXPECT_EQ(d.m_match1Edit.Text(), L"-f; - f;front;x");
        EXPECT_EQ(ImagePixelWidth(SecondImage), 31);
        EXPECT_TRUE(SecondImagePath.empty());
        EXPECT_EQ(d.m_statusHeader.Text(), L"Image from Clipboard");
        EXPECT_EQ(d.m_paper.m_pSecondImage, &SecondImage);
        Click(d, second_id::kClose);
    });
    EXPECT_EQ(MainCoverMatches.back(), L"x");

    // Reopened: the pasted picture, named as one.
    CSecondImageDialog again;
    Run<CSecondImageDialog>(again, [&](CSecondImageDialog& d) {
        EXPECT_EQ(d.m_paper.m_pSecondImage, &SecondImage);
        EXPECT_EQ(d.m_statusHeader.Text(), L"Image from Clipboard");
    });
}

// Three chooser runs: the good file loads, then a file that starts like a BMP but holds text and a
// three-byte .tif both fail. After each failure the good file's path, its 40-pixel image and the
// status line stay. The third run is started by clicking the canvas.
TEST_F(SecondImageDialogTest, AFileThatDoesNotLoadKeepsPathAndImage) {
    const std::wstring good = Write("good.bmp", SolidBmp(40, 60, kBlue));
    const std::wstring broken = Write("broken.bmp", "BMnot a picture");
    const std::wstring tiff = Write("scan.tif", "II*");
    chooser_.answers = {{good}, {broken}, {tiff}};
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        Click(d, second_id::kSelectImage);
        Click(d, second_id::kSelectImage);
        host_->Click(d, d.m_paper.WindowRect().center());  // the canvas selects too
        EXPECT_EQ(chooser_.runs, 3);
        EXPECT_EQ(SecondImagePath, good);
        EXPECT_EQ(ImagePixelWidth(SecondImage), 40);
        EXPECT_EQ(d.m_statusHeader.Text(), good);
    });
}

// With detection off, a square picture leaves template 2 selected. A combo change writes
// SecondTemplateIndex, and Clear empties the image, path, paper pointer and status but keeps the
// index at 1.
TEST_F(SecondImageDialogTest, DetectionOffKeepsTheTemplateClearKeepsItToo) {
    OptAutoDetectFormat = 0;
    SecondTemplateIndex = 2;
    const std::wstring square = Write("square.bmp", SolidBmp(50, 50, kBlue));
    chooser_.answers = {{square}};
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        Click(d, second_id::kSelectImage);
        EXPECT_EQ(SecondTemplateIndex, 2);
        EXPECT_EQ(d.m_formatCombo.m_curSel, 2);
        EXPECT_EQ(d.m_paper.m_secondTemplate, 2);

        d.m_formatCombo.m_curSel = 1;
        d.OnCommand(second_id::kFormatCombo, platform::kSelChange, d.m_formatCombo);
        EXPECT_EQ(SecondTemplateIndex, 1);
        Click(d, second_id::kRotate);

        Click(d, second_id::kClear);
        EXPECT_FALSE(ImageHasPixels(SecondImage));
        EXPECT_TRUE(SecondImagePath.empty());
        EXPECT_EQ(d.m_paper.m_pSecondImage, nullptr);
        EXPECT_EQ(d.m_statusHeader.Text(), L"No Image selected");
        EXPECT_EQ(SecondTemplateIndex, 1);
    });
}

// The click switches the global from 1 to 0 at once, before the dialog closes, and both edits turn
// read-only with grey text and background.
TEST_F(SecondImageDialogTest, FindMatchingCoversSwitchesAtOnceAndTheEditsFollow) {
    OptFindMatchingCover = 1;
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        EXPECT_FALSE(d.m_match2Edit.IsReadOnly());
        Click(d, second_id::kFindMatching);
        EXPECT_EQ(OptFindMatchingCover, 0);
        EXPECT_TRUE(d.m_match1Edit.IsReadOnly());
        EXPECT_TRUE(d.m_match2Edit.IsReadOnly());
        EXPECT_EQ(d.m_match2Edit.TextColor(), 0x606060u);
        EXPECT_EQ(d.m_match2Edit.BackgroundColor(), 0x8C8C8Cu);
    });
    EXPECT_EQ(OptFindMatchingCover, 0);  // also when the dialog is left otherwise
}

// A file URI dropped on the canvas loads nothing: image, path and status stay empty.
TEST_F(SecondImageDialogTest, FilesDroppedOnTheCanvasAreIgnored) {
    const std::wstring back = Write("back.bmp", SolidBmp(40, 60, kBlue));
    const std::string uri = "file://" + std::string(back.begin(), back.end()) + "\r\n";
    CSecondImageDialog dialog;
    Run<CSecondImageDialog>(dialog, [&](CSecondImageDialog& d) {
        host_->DropUriList(d, d.m_paper.WindowRect().center(), uri);
        EXPECT_FALSE(ImageHasPixels(SecondImage));
        EXPECT_TRUE(SecondImagePath.empty());
        EXPECT_EQ(d.m_statusHeader.Text(), L"No Image selected");
    });
}

TEST_F(SecondImageDialogTest, TheMainWindowShowsTheSecondImageAfterwards) {
    const std::wstring back = Write("back.bmp", SolidBmp(40, 60, kBlue));
    chooser_.answers = {{back}};
    RunMainWindow([&](CMainDialog& main) {
        // The script is queued first and runs when the main window's second-image button opens the
        // dialog. Afterwards the main paper shows SecondImage with SecondTemplateIndex.
        host_->ScriptModal([&](platform::Window& w) {
            auto& d = dynamic_cast<CSecondImageDialog&>(w);
            // The main window gave text 1010 its English text first.
            EXPECT_EQ(d.m_pasteTile.Text(), L"Paste");
            EXPECT_EQ(d.m_titleHeader.Text(), L"Second Image");
            Click(d, second_id::kSelectImage);
            Click(d, second_id::kClose);
        });
        Click(main, main_id::kSecondImage);
        EXPECT_EQ(main.m_paper.m_pSecondImage, &SecondImage);
        EXPECT_EQ(main.m_paper.m_secondTemplate, SecondTemplateIndex);
    });
}

}  // namespace
