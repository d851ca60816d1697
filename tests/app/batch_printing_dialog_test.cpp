/*
 * Tests the batch printing dialog on the off-screen host from DialogTest. They cover the thumbnail
 * slots and their scrolling, adding and clearing images, the fixed and autodetect template modes
 * and their keyboard handling, tray templates, the closing buttons, and opening the batch from the
 * main window. The tests set the shared globals BatchImageList, BatchUseFixedTemplate and
 * OptAutoRotate, and they read the BatchThumbnails cache, which outlives each dialog.
 */
#include "app/dialogs/batch_printing_dialog.h"

#include "app/dialogs/batch_printing_dialog_template.h"
#include "app/dialogs/batch_thumbnail.h"
#include "controls/message_box.h"
#include "dialog_fixture.h"
#include "platform/ui/input.h"
#include "platform/ui/notify.h"
#include "tests/support/run_loop.h"

namespace {

using dialog_testing::DialogTest;
using main_window_testing::SolidBmp;
using platform::Rect;

// Every test image has the same colour, so images differ only in size.
constexpr image_fixtures::Rgb kGreen{20, 200, 40};

class BatchDialogTest : public DialogTest {
  protected:
    // Auto-rotation is off and fixed-template mode is on by default; tests that need otherwise
    // change them after SetUp.
    void SetUp() override {
        DialogTest::SetUp();
        OptAutoRotate = 0;
        BatchUseFixedTemplate = 1;
    }
    // `count` images, image k of width 20 + k so that each can be told
    // from the others by its thumbnail's full size.
    void MakeImages(int count) {
        for (int k = 0; k < count; ++k) {
            // Write returns the file's path, and the list is appended to, so MakeImages adds to
            // any images already listed.
            BatchImageList.push_back(
                Write("img" + std::to_string(k) + ".bmp", SolidBmp(20 + k, 30, kGreen)));
        }
    }
    // Sends a horizontal scroll message as the scroll bar would; `position` matters for the thumb
    // codes.
    static void Scroll(CBatchPrintingDialog& d, int code, int position = 0) {
        d.OnScroll(d.m_scrollBar, platform::Orientation::Horizontal, code, position);
    }
    // Each visible slot shows the thumbnail of its own image.
    static void ExpectSlotsShowTheirImages(CBatchPrintingDialog& d) {
        for (int i = 0; i < CBatchPrintingDialog::kSlots; ++i) {
            // Slot i shows image m_firstVisible + i; slots past the end of the list must be
            // hidden.
            const size_t k = static_cast<size_t>(d.m_firstVisible + i);
            const CPaper& paper = d.m_papers[static_cast<size_t>(i)];
            if (k >= BatchImageList.size()) {
                EXPECT_FALSE(paper.IsVisible()) << i;
                continue;
            }
            ASSERT_LT(k, BatchThumbnails.size());
            EXPECT_TRUE(paper.IsVisible()) << i;
            EXPECT_EQ(paper.m_pFrontImage, &BatchThumbnails[k]->image) << i;
            // fullWidth 20 + k identifies image k: for example, slot 2 with m_firstVisible 4 must
            // show image 6, which is 26 pixels wide.
            EXPECT_EQ(BatchThumbnails[k]->fullWidth, 20 + static_cast<int>(k)) << i;
        }
    }
};

TEST_F(BatchDialogTest, FourImagesShowAfterTheTimerInFourSlots) {
    MakeImages(4);
    CBatchPrintingDialog dialog;
    // Template 2, chosen before the dialog runs, must become the combo's selection.
    dialog.m_template = 2;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        EXPECT_EQ(d.m_titleHeader.Text(), L"Batch Print: 4 images selected");
        EXPECT_EQ(d.m_templateCombo.m_curSel, 2);
        EXPECT_TRUE(d.m_fixedRadio.m_selected);
        for (const CPaper& paper : d.m_papers) {
            EXPECT_FALSE(paper.IsVisible());  // until the timer
        }
        // Every control must sit where the template's dialog units put it at 96 DPI.
        for (const platform::DialogItem& item : BatchPrintingDialogTemplate().items) {
            EXPECT_EQ(d.Child(item.id)->WindowRect(),
                      platform::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, 96))
                << item.id;
        }
        host_->SavePng(d, PngPath("batch_dialog_before_timer_offscreen.png"));
        // The slots fill from a timer, so the loop runs until the first slot is shown.
        ASSERT_TRUE(test_support::RunLoopUntil([&] { return d.m_papers[0].IsVisible(); }));
        ExpectSlotsShowTheirImages(d);
        // Four images need no scrolling, so the scroll bar is disabled.
        EXPECT_FALSE(d.m_scrollBar.IsEnabled());
        EXPECT_EQ(d.m_clearTile.m_color, 0x008B00u);
        EXPECT_EQ(d.m_printTile.m_color, 0x2748D3u);
        EXPECT_EQ(d.m_addTile.m_color, 0x3E19AEu);
        EXPECT_EQ(d.m_printTile.Text(), L"Print Batch");
        host_->SavePng(d, PngPath("batch_dialog_offscreen.png"));
    });
    EXPECT_EQ(BatchThumbnails.size(), 4u);  // the cache outlives the dialog
}

TEST_F(BatchDialogTest, ScrollingStaysWithinTheList) {
    MakeImages(10);
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        EXPECT_TRUE(d.m_scrollBar.IsEnabled());
        struct Step {
            int code;
            int position;
            int expected;
        };
        // With 10 images, PageRight from 0 reaches the last start, 4, and stays there. LineLeft
        // and LineRight move by one within 0 to 4, and PageLeft from 4 returns to 0. A thumb track
        // to 9 is held at 4, a thumb position of -3 at 0, and the unknown code 7 leaves the
        // position unchanged.
        const Step steps[] = {
            {platform::kPageRight, 0, 4},      {platform::kPageRight, 0, 4},
            {platform::kLineLeft, 0, 3},       {platform::kLineRight, 0, 4},
            {platform::kLineRight, 0, 4},      {platform::kPageLeft, 0, 0},
            {platform::kLineLeft, 0, 0},       {platform::kThumbTrack, 9, 4},
            {platform::kThumbPosition, -3, 0}, {7, 2, 0},
        };
        for (const Step& s : steps) {
            Scroll(d, s.code, s.position);
            EXPECT_EQ(d.m_firstVisible, s.expected) << s.code;
            // After every step, the scroll bar's position follows the first visible slot.
            EXPECT_EQ(d.m_scrollBar.m_pos, d.m_firstVisible);
            ExpectSlotsShowTheirImages(d);
        }
    });
}

TEST_F(BatchDialogTest, FewerImagesThanSlotsNeverScroll) {
    // With fewer images than slots, every scroll code leaves the first visible image at 0.
    MakeImages(3);
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        for (int code : {platform::kLineRight, platform::kPageRight, platform::kThumbTrack}) {
            Scroll(d, code, 2);
            EXPECT_EQ(d.m_firstVisible, 0) << code;
        }
    });
}

TEST_F(BatchDialogTest, AThumbDragToTheEndFillsTheCacheInOrder) {
    MakeImages(20);
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        // Dragging past the end of 20 images stops at 14, and every thumbnail up to the last is
        // made, so the cache holds all 20.
        Scroll(d, platform::kThumbTrack, 20);
        EXPECT_EQ(d.m_firstVisible, 14);
        EXPECT_EQ(BatchThumbnails.size(), 20u);
        ExpectSlotsShowTheirImages(d);
    });
}

TEST_F(BatchDialogTest, AnAddedImageShowsInTheLastSlot) {
    MakeImages(9);
    const std::wstring added = Write("added.bmp", SolidBmp(29, 30, kGreen));
    // The chooser answers the first add with one file and the second with none, which counts as a
    // cancel.
    chooser_.answers = {{added}, {}};
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        Click(d, batch_id::kAddImage);
        EXPECT_EQ(BatchImageList.size(), 10u);
        EXPECT_EQ(BatchImageList.back(), added);
        // With ten images, the view jumps to the end (first visible 4), so the new image, index 9,
        // sits in slot 5.
        EXPECT_EQ(d.m_firstVisible, 4);
        EXPECT_EQ(d.m_papers[5].m_pFrontImage, &BatchThumbnails[9]->image);
        EXPECT_EQ(d.m_titleHeader.Text(), L"Batch Print: 10 images selected");
        Click(d, batch_id::kAddImage);  // cancelled: nothing changes
        EXPECT_EQ(BatchImageList.size(), 10u);
    });
}

TEST_F(BatchDialogTest, ClearAllAsksFirst) {
    MakeImages(8);
    const std::wstring added = Write("added.bmp", SolidBmp(20, 30, kGreen));
    chooser_.answers = {{added}};
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        Scroll(d, platform::kPageRight);
        // With eight images, PageRight stops at 2.
        ASSERT_EQ(d.m_firstVisible, 2);
        std::wstring question;
        // No comes first: the question is asked and nothing changes. Then Yes clears the list, the
        // cache and every slot.
        for (int answer : {platform::kIdNo, platform::kIdYes}) {
            host_->ScriptModal([&, answer](platform::Window& box) {
                question = dynamic_cast<CModernUIMessageBox&>(box).m_title;
                dynamic_cast<platform::Dialog&>(box).EndDialog(answer);
            });
            Click(d, batch_id::kClearAll);
            EXPECT_EQ(question, L"Remove all images from Batch?");
            if (answer == platform::kIdNo) {
                EXPECT_EQ(BatchImageList.size(), 8u);
                EXPECT_EQ(d.m_firstVisible, 2);
            }
        }
        EXPECT_TRUE(BatchImageList.empty());
        EXPECT_TRUE(BatchThumbnails.empty());
        EXPECT_EQ(d.m_titleHeader.Text(), L"Batch Print: 0 images selected");
        for (const CPaper& paper : d.m_papers) {
            EXPECT_FALSE(paper.IsVisible());
            EXPECT_EQ(paper.m_pFrontImage, nullptr);
        }
        // After clearing, an added image starts the view at 0 again and fills slot 0.
        Click(d, batch_id::kAddImage);
        EXPECT_EQ(d.m_firstVisible, 0);
        EXPECT_TRUE(d.m_papers[0].IsVisible());
        EXPECT_EQ(d.m_papers[0].m_pFrontImage, &BatchThumbnails[0]->image);
    });
}

TEST_F(BatchDialogTest, ThumbnailsKeepTheAspectAndTurnByTheFullPicture) {
    struct Case {
        int width, height;
        int autoRotate;
        int thumbWidth, thumbHeight;
        int fullWidth, fullHeight;
    };
    // The longer side becomes 166 and the shorter side scales, rounded down but never below 1. For
    // example, 1000 x 600 gives 166 x 99.6, kept as 99, and 2000 x 10 gives 166 x 0.83, kept as 1.
    // With auto-rotation, 1000 x 550 is turned: the full size becomes 550 x 1000 and the thumbnail
    // 91 x 166.
    const Case cases[] = {
        {1000, 600, 0, 166, 99, 1000, 600},
        {600, 1000, 0, 99, 166, 600, 1000},
        {2000, 10, 0, 166, 1, 2000, 10},
        // 601 / 1000 is no cover shape, though the thumbnail's 99 / 166 is.
        {1000, 601, 1, 166, 99, 1000, 601},
        {1000, 550, 1, 91, 166, 550, 1000},
    };
    for (const Case& c : cases) {
        OptAutoRotate = c.autoRotate;
        const std::wstring path = Write("t.bmp", SolidBmp(c.width, c.height, kGreen));
        std::unique_ptr<BatchThumbnail> t = MakeBatchThumbnail(path);
        EXPECT_EQ(ImagePixelWidth(t->image), c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(ImagePixelHeight(t->image), c.thumbHeight) << c.width << "x" << c.height;
        EXPECT_EQ(t->fullWidth, c.fullWidth);
        EXPECT_EQ(t->fullHeight, c.fullHeight);
    }
    // A missing file still gives a thumbnail object, with no pixels and a full width of 0.
    std::unique_ptr<BatchThumbnail> missing = MakeBatchThumbnail(folder_.Path("none.png"));
    EXPECT_FALSE(ImageHasPixels(missing->image));
    EXPECT_EQ(missing->fullWidth, 0);
}

TEST_F(BatchDialogTest, DetectModeGivesEachSlotItsOwnTemplate) {
    TemplateList.m_templates[0].AutoDetect = 1;  // Booklet, 120 x 120
    CoverTemplate dvd = main_window_testing::Template(L"DVD", 130, 184);
    dvd.AutoDetect = 1;
    TemplateList.m_templates.push_back(dvd);
    // The 130 x 184 image is expected to detect the DVD template, index 3, and the 90 x 90 image
    // the square booklet, index 0.
    BatchImageList = {Write("dvd.bmp", SolidBmp(130, 184, kGreen)),
                      Write("square.bmp", SolidBmp(90, 90, kGreen))};
    BatchUseFixedTemplate = 1;
    CBatchPrintingDialog dialog;
    dialog.m_template = 2;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        // In fixed mode every slot takes the dialog's template, 2, whatever the image.
        EXPECT_EQ(d.m_papers[0].m_frontTemplate, 2);
        EXPECT_EQ(d.m_papers[1].m_frontTemplate, 2);
        Click(d, batch_id::kAutodetect);
        EXPECT_EQ(BatchUseFixedTemplate, 0);
        EXPECT_TRUE(d.m_autodetectRadio.m_selected);
        EXPECT_FALSE(d.m_fixedRadio.m_selected);
        EXPECT_EQ(d.m_papers[0].m_frontTemplate, 3);
        EXPECT_EQ(d.m_papers[1].m_frontTemplate, 0);
        // Switching to autodetect makes slot 0's detected template both the dialog's template and
        // the combo's selection.
        EXPECT_EQ(d.m_template, 3);
        EXPECT_EQ(d.m_templateCombo.m_curSel, 3);

        // Fixed mode keeps the template detected for slot 0.
        Click(d, batch_id::kFixedTemplate);
        EXPECT_EQ(BatchUseFixedTemplate, 1);
        EXPECT_EQ(d.m_template, 3);
        // After a refresh in fixed mode, slot 1 also takes template 3.
        d.RefreshThumbnails();
        EXPECT_EQ(d.m_papers[1].m_frontTemplate, 3);
    });
}

TEST_F(BatchDialogTest, TheModeButtonsAreOneTabStopAndTheArrowsMoveTheMode) {
    MakeImages(2);
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        CModernUIRadioButton& autodetect = d.m_autodetectRadio;
        CModernUIRadioButton& fixed = d.m_fixedRadio;
        // The middle of a button's circle: the dot, or the circle's fill.
        auto dotShown = [&](CModernUIRadioButton& radio) {
            const Rect r = radio.WindowRect();
            return host_->Pixel(d, r.left + 10, r.top + r.height() / 2) == 0x606060u;
        };
        struct Step {
            unsigned key;
            unsigned modifiers;
            platform::Window* focus;  // afterwards
            bool fixedMode;
        };
        // From the combo box below the group, in fixed mode.
        const Step steps[] = {
            {platform::kKeyTab, platform::kModShift, &fixed, true},  // entered at the checked one
            {platform::kKeyTab, 0, &d.m_templateCombo, true},        // left in one step
            {platform::kKeyTab, platform::kModShift, &fixed, true},
            {platform::kKeyUp, 0, &autodetect, false},  // the check moves with the focus
            {platform::kKeyUp, 0, &fixed, true},        // round the end
            {platform::kKeyDown, 0, &autodetect, false},
            {platform::kKeyTab, 0, &d.m_templateCombo, false},
            {platform::kKeyTab, platform::kModShift, &autodetect, false},
            {platform::kKeyRight, 0, &fixed, true},
            {platform::kKeyLeft, 0, &autodetect, false},
            {platform::kKeyTab, platform::kModShift, nullptr, false},  // before the group
            {platform::kKeyTab, 0, &autodetect, false},
        };
        // The key walk starts from the combo below the group, in the fixed mode that SetUp set.
        d.m_templateCombo.SetFocus();
        int n = 0;
        for (const Step& step : steps) {
            host_->Key(d, step.key, step.modifiers);
            // A null focus only means that neither radio button may hold the focus.
            if (step.focus) {
                EXPECT_EQ(platform::Window::FocusHolder(), step.focus) << n;
            } else {
                EXPECT_NE(platform::Window::FocusHolder(), &autodetect) << n;
                EXPECT_NE(platform::Window::FocusHolder(), &fixed) << n;
            }
            // The owner heard a click: the mode and both dots follow.
            EXPECT_EQ(BatchUseFixedTemplate, step.fixedMode ? 1 : 0) << n;
            EXPECT_EQ(fixed.m_selected, step.fixedMode) << n;
            EXPECT_EQ(autodetect.m_selected, !step.fixedMode) << n;
            EXPECT_EQ(dotShown(fixed), step.fixedMode) << n;
            EXPECT_EQ(dotShown(autodetect), !step.fixedMode) << n;
            ++n;
        }
    });
}

// Choosing a tray template while in autodetect mode forces fixed mode, and every slot switches to
// tray mode with that template.
TEST_F(BatchDialogTest, ATrayTemplateInTheComboPutsEverySlotInTrayMode) {
    MakeImages(2);
    BatchUseFixedTemplate = 0;
    CBatchPrintingDialog dialog;
    dialog.m_template = 0;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        d.m_templateCombo.m_curSel = 1;  // "Disc", a tray template
        // Sends the combo's selection-change notification directly, as a user's choice would.
        d.OnCommand(batch_id::kTemplateCombo, platform::kSelChange, d.m_templateCombo);
        EXPECT_EQ(BatchUseFixedTemplate, 1);
        EXPECT_TRUE(d.m_fixedRadio.m_selected);
        for (const CPaper& paper : d.m_papers) {
            EXPECT_TRUE(paper.m_trayMode);
            EXPECT_EQ(paper.m_frontTemplate, 1);
        }
    });
}

// With no templates, detection gives -1 for both the dialog's template and the combo's selection,
// and choosing autodetect keeps it at -1.
TEST_F(BatchDialogTest, AnEmptyTemplateListDetectsNothing) {
    TemplateList.m_templates.clear();
    MakeImages(2);
    BatchUseFixedTemplate = 0;
    CBatchPrintingDialog dialog;
    Run<CBatchPrintingDialog>(dialog, [&](CBatchPrintingDialog& d) {
        d.RefreshThumbnails();
        EXPECT_EQ(d.m_template, -1);
        EXPECT_EQ(d.m_templateCombo.m_curSel, -1);
        Click(d, batch_id::kAutodetect);
        EXPECT_EQ(d.m_template, -1);
    });
}

TEST_F(BatchDialogTest, CloseAndEscapeCancelPrintBatchIsOk) {
    struct Case {
        int click;
        unsigned key;
        int result;
    };
    // Close and Escape end the dialog with Cancel; Print Batch ends it with OK.
    const Case cases[] = {{batch_id::kClose, 0, platform::kIdCancel},
                          {0, platform::kKeyEscape, platform::kIdCancel},
                          {batch_id::kPrint, 0, platform::kIdOk}};
    for (const Case& c : cases) {
        CBatchPrintingDialog dialog;
        EXPECT_EQ(Run<CBatchPrintingDialog>(dialog,
                                            [&](CBatchPrintingDialog& d) {
                                                if (c.click != 0) {
                                                    Click(d, c.click);
                                                } else {
                                                    Key(d, c.key);
                                                }
                                            }),
                  c.result);
    }
}

TEST_F(BatchDialogTest, SeveralFilesFromTheMainWindowOpenTheBatch) {
    const std::wstring a = Write("a.bmp", SolidBmp(20, 30, kGreen));
    const std::wstring b = Write("b.bmp", SolidBmp(21, 30, kGreen));
    const std::wstring c = Write("c.bmp", SolidBmp(22, 30, kGreen));
    const std::string uris = "file://" + std::string(b.begin(), b.end()) + "\r\nfile://" +
                             std::string(c.begin(), c.end()) + "\r\n";
    // The chooser hands back two files, a and b, which opens the batch instead of a single cover
    // image.
    chooser_.answers = {{a, b}};
    std::vector<std::wstring> titles;
    RunMainWindow([&](CMainDialog& main) {
        // Two batch dialogs are expected, one from the chooser and one from the drop. Each records
        // its title, checks that it took the main window's template, and closes.
        for (int run = 0; run < 2; ++run) {
            host_->ScriptModal([&](platform::Window& w) {
                auto& d = dynamic_cast<CBatchPrintingDialog&>(w);
                titles.push_back(d.m_titleHeader.Text());
                EXPECT_EQ(d.m_template, main.m_selectedTemplate);
                Click(d, batch_id::kClose);
            });
        }
        Click(main, main_id::kSelectImage);  // two files chosen
        ASSERT_TRUE(host_->DropUriList(main, main.m_paper.WindowRect().center(), uris));
        // Both scripted dialogs must have run.
        EXPECT_EQ(host_->ScriptedStepsLeft(), 0u);
    });
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Batch Print: 2 images selected",
                                                 L"Batch Print: 2 images selected"}));
    // The drop's list replaced the chooser's, so the batch ends holding b and c, and no single
    // cover image was set.
    EXPECT_EQ(BatchImageList, (std::vector<std::wstring>{b, c}));
    EXPECT_TRUE(CoverImagePath.empty());
}

}  // namespace
