/*
 * Drives COptionsDialog on the off-screen host with DialogTest's Run, Click, Type and Key helpers,
 * then reads the global Opt* values to see what the dialog committed. Checkboxes are flipped and
 * the job name typed inside the Run body. OK and Enter commit those edits, while Cancel, Escape
 * and close leave the globals as they were. Other tests follow the job-name edit's read-only state
 * through the mask checkbox, check control places against OptionsDialogTemplate, and switch the
 * language, which retranslates at once and survives Cancel.
 */
#include "app/dialogs/options_dialog.h"

#include "app/dialogs/options_dialog_template.h"
#include "dialog_fixture.h"
#include "platform/ui/input.h"

namespace {

using dialog_testing::DialogTest;
using platform::Rect;

class OptionsDialogTest : public DialogTest {};

// Each case pairs a control id with the global that checkbox drives. Every global starts at 1, so
// one click plus OK must clear exactly that global and leave the other nine at 1; a box wired to
// the wrong option would flip a different entry.
TEST_F(OptionsDialogTest, EachCheckBoxChangesItsOwnOptionOnlyWithOk) {
    struct Case {
        int id;
        int* option;
    };
    const Case cases[] = {
        {12362, &OptAutoRotate},
        {1055, &OptAutoDetectFormat},
        {1056, &OptMaskPrintJobName},
        {1008, &OptReloadOnStartup},
        {1058, &OptCheckForPrintableArea},
        {1059, &OptBatchMode},
        {1060, &OptDrawborder},
        {1012, &OptCheckForUpdates},
        {1013, &OptDrawCutAndFoldLines},
        {1009, &OptRememberPosition},
    };
    for (const Case& c : cases) {
        // Reset all ten each round, since the previous round's OK left one of them at 0.
        for (const Case& o : cases) {
            *o.option = 1;
        }
        COptionsDialog dialog;
        Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
            Click(d, c.id);
            Click(d, options_id::kOk);
        });
        for (const Case& o : cases) {
            EXPECT_EQ(*o.option, o.id == c.id ? 0 : 1) << c.id << " changed " << o.id;
        }
    }
}

// Every case first unchecks batch mode and appends " 2" to the job name, so a dialog that wrote
// its controls into the globals before closing would fail here. All three exits must report
// kIdCancel.
TEST_F(OptionsDialogTest, CancelEscapeAndCloseChangeNothing) {
    struct Case {
        const char* how;
        int click;     // the button pressed, or 0
        unsigned key;  // else the key
    };
    const Case cases[] = {
        {"Cancel", options_id::kCancel, 0},
        {"Escape", 0, platform::kKeyEscape},
        {"close", options_id::kClose, 0},
    };
    for (const Case& c : cases) {
        OptBatchMode = 1;
        OptMaskPrintJobName = 1;
        OptPrintJobName = L"Report";
        COptionsDialog dialog;
        const int result = Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
            Click(d, options_id::kBatchMode);
            // The box shows unchecked at once, while OptBatchMode stays 1 until the dialog is left
            // with OK.
            EXPECT_FALSE(d.m_checkBoxes[5].m_checked);
            // Clicking the edit gives it focus so that Type's keystrokes land in it.
            Click(d, d.m_jobNameEdit.Id());
            Type(d, L" 2");
            if (c.click != 0) {
                Click(d, c.click);
            } else {
                Key(d, c.key);
            }
        });
        EXPECT_EQ(result, platform::kIdCancel) << c.how;
        EXPECT_EQ(OptBatchMode, 1) << c.how;
        EXPECT_EQ(OptPrintJobName, L"Report") << c.how;
    }
}

// Return pressed while focus is in the job-name edit still ends the dialog as OK, so the
// batch-mode click is committed and 1 becomes 0.
TEST_F(OptionsDialogTest, EnterIsOk) {
    OptBatchMode = 1;
    COptionsDialog dialog;
    EXPECT_EQ(Run<COptionsDialog>(dialog,
                                  [&](COptionsDialog& d) {
                                      Click(d, options_id::kBatchMode);
                                      Click(d, options_id::kJobName);
                                      Key(d, platform::kKeyReturn);
                                  }),
              platform::kIdOk);
    EXPECT_EQ(OptBatchMode, 0);
}

// With masking on the edit is writable. Turning masking off makes it read-only, yet the " 7" typed
// before that is still saved at OK together with the cleared mask option.
TEST_F(OptionsDialogTest, JobNameTypedWhileMaskingIsStoredWhenMaskingIsThenTurnedOff) {
    OptMaskPrintJobName = 1;
    OptPrintJobName = L"Report";
    COptionsDialog dialog;
    Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
        EXPECT_EQ(d.m_jobNameEdit.Text(), L"Report");
        EXPECT_FALSE(d.m_jobNameEdit.IsReadOnly());
        Click(d, d.m_jobNameEdit.Id());
        Type(d, L" 7");
        Click(d, options_id::kMaskPrintJobName);
        EXPECT_TRUE(d.m_jobNameEdit.IsReadOnly());
        Click(d, options_id::kOk);
    });
    EXPECT_EQ(OptPrintJobName, L"Report 7");
    EXPECT_EQ(OptMaskPrintJobName, 0);
}

TEST_F(OptionsDialogTest, JobNameEditIsGreyWhileMaskingIsOff) {
    OptMaskPrintJobName = 0;
    COptionsDialog dialog;
    Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
        const Rect edit = d.m_jobNameEdit.WindowRect();
        // The probe point is 10 pixels in from the edit's right edge at half its height, so it
        // samples the fill rather than the text.
        const platform::Point inside{edit.left + edit.width() - 10, edit.top + edit.height() / 2};
        EXPECT_TRUE(d.m_jobNameEdit.IsReadOnly());
        EXPECT_EQ(d.m_jobNameEdit.TextColor(), 0x606060u);
        EXPECT_EQ(host_->Pixel(d, inside.x, inside.y), 0x8C8C8Cu);
        Click(d, options_id::kMaskPrintJobName);
        EXPECT_FALSE(d.m_jobNameEdit.IsReadOnly());
        EXPECT_EQ(d.m_jobNameEdit.TextColor(), 0x202020u);
        EXPECT_EQ(host_->Pixel(d, inside.x, inside.y), 0xC8C8C8u);
    });
}

// Each template item, converted from dialog units at 96 dpi, must match its child's window
// rectangle. The pixel at (5, 5) is expected to be the same dark shade as the close button's hover
// colour.
TEST_F(OptionsDialogTest, ControlsStandAtTheirTemplatePlaces) {
    COptionsDialog dialog;
    Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
        for (const platform::DialogItem& item : OptionsDialogTemplate().items) {
            EXPECT_EQ(d.Child(item.id)->WindowRect(),
                      platform::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, 96))
                << item.id;
        }
        EXPECT_EQ(d.m_languageCombo.m_items.size(), 27u);
        EXPECT_EQ(d.m_languageCombo.m_items[6], L"Deutsch");
        EXPECT_EQ(d.m_languageCombo.m_itemIcons[6], LanguageFlagImages[6]);
        EXPECT_EQ(d.m_languageCombo.m_curSel, 0);
        EXPECT_EQ(d.m_closeButton.m_hoverColor, 0x2B2B2Bu);
        EXPECT_EQ(d.m_languageLabel.m_fontSize, 120);
        // The job name's text line runs across the whole field.
        EXPECT_EQ(d.m_jobNameEdit.TextArea().width(),
                  d.m_jobNameEdit.WindowRect().width() - 2 * platform::EditControl::kBorder);
        EXPECT_EQ(host_->Pixel(d, 5, 5), 0x2B2B2Bu);
        host_->SavePng(d, PngPath("settings_dialog_offscreen.png"));
    });
}

TEST_F(OptionsDialogTest, ChosenLanguageStaysAfterCancelAndTranslatesTheMainWindow) {
    ASSERT_EQ(system(("mkdir -p " + folder_.NativePath("languages")).c_str()), 0);
    folder_.WriteBytes("languages/German.lng",
                       "1002=Einstellungen\r\n5008=Einstellungen\r\n5017=Stapeldruck.\r\n");
    RunMainWindow([&](CMainDialog& main) {
        // The script is queued before the settings button is clicked at the bottom of the body; it
        // runs once that click opens the options dialog modally.
        host_->ScriptModal([&](platform::Window& w) {
            auto& d = dynamic_cast<COptionsDialog&>(w);
            d.m_languageCombo.m_curSel = 6;
            // Setting m_curSel and sending kSelChange stands in for the user choosing from the
            // dropdown.
            d.OnCommand(options_id::kLanguageCombo, platform::kSelChange, d.m_languageCombo);
            EXPECT_EQ(LanguageTable.CurrentLanguage(), 6);
            EXPECT_EQ(d.Child(options_id::kTitle)->Text(), L"Einstellungen");
            EXPECT_EQ(d.Child(options_id::kBatchMode)->Text(), L"Stapeldruck.");
            EXPECT_EQ(d.Child(options_id::kOk)->Text(), L"OK");  // never translated
            EXPECT_EQ(d.Child(options_id::kCancel)->Text(), L"Cancel");
            Click(d, options_id::kCancel);
        });
        Click(main, main_id::kSettings);
        EXPECT_EQ(LanguageTable.CurrentLanguage(), 6);
        EXPECT_EQ(main.Child(main_id::kSettings)->Text(), L"Einstellungen");
        EXPECT_EQ(main.m_templateCombo.m_items.size(), 3u);
    });
}

// Index 9 has no file in the languages folder. The table falls back to 0 and the title reads
// English, but the combo keeps showing 9, and the stored Language setting is 0.
TEST_F(OptionsDialogTest, LanguageWithoutItsFileFallsBackToEnglish) {
    COptionsDialog dialog;
    Run<COptionsDialog>(dialog, [&](COptionsDialog& d) {
        d.m_languageCombo.m_curSel = 9;
        d.OnCommand(options_id::kLanguageCombo, platform::kSelChange, d.m_languageCombo);
        EXPECT_EQ(LanguageTable.CurrentLanguage(), 0);
        EXPECT_EQ(d.m_languageCombo.m_curSel, 9);  // the chosen name stays shown
        EXPECT_EQ(d.Child(options_id::kTitle)->Text(), L"Settings");
        Click(d, options_id::kOk);
    });
    WriteOptionValues();
    EXPECT_EQ(GetSettingInt(L"Options", L"Language", -1), 0);
}

}  // namespace
