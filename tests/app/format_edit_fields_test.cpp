// The template editor's fields and guides: what a click, a typed text or a
// spin stores in the selected template, and what the controls show.
#include <algorithm>
#include <clocale>
#include <filesystem>

#include <gmock/gmock.h>

#include "app/template_editor/edit_line_dialog.h"
#include "app/template_editor/edit_rect_dialog.h"
#include "app/template_editor/format_edit_ids.h"
#include "format_edit_fixture.h"
#include "platform/ui/beep.h"
#include "templates/template_file.h"
#include "tests/support/german_locale.h"

namespace format_edit_testing {
namespace {

namespace id = format_edit_id;

// The first template of the global list; each test fills m_templates before calling it.
CoverTemplate& First() {
    return TemplateList.m_templates[0];
}

TEST_F(FormatEditTest, CenterPlacesTheCoverOnTheSheetOrLeavesItAutomatic) {
    struct Case {
        double height;
        double y;
    };
    // Both covers are 120 wide, so X comes out 45 in both cases while Y changes with the height.
    const Case cases[] = {{120, 14.25}, {200, 48.5}};
    for (const Case& c : cases) {
        TemplateList.m_templates = {Named(L"A", 120, c.height)};
        RunEditor([&](CFormatEditDialog& d) {
            // A checked Center means automatic coordinates: the position boxes are empty and
            // disabled.
            EXPECT_TRUE(d.Item<platform::CheckBox>(id::kCenter)->IsChecked());
            EXPECT_EQ(Edit(d, id::kLeft).Text(), L"");
            EXPECT_FALSE(Enabled(d, id::kLeft));
            // Unchecking Center stores an explicit position and shows it with one decimal.
            // Checking it again puts COORD_AUTO back into X and Y.
            Click(d, id::kCenter);
            EXPECT_EQ(First().X, 45);
            EXPECT_EQ(First().Y, c.y);
            EXPECT_TRUE(Enabled(d, id::kLeft));
            EXPECT_EQ(Edit(d, id::kLeft).Text(), L"45.0");
            Click(d, id::kCenter);
            EXPECT_EQ(First().X, COORD_AUTO);
            EXPECT_EQ(First().Y, COORD_AUTO);
            EXPECT_EQ(Edit(d, id::kTop).Text(), L"");
            EXPECT_FALSE(Enabled(d, id::kTopSpin));
            Edit(d, id::kWidth).SetText(L"130");  // a centred cover stays centred
            EXPECT_EQ(First().Width, 130);
            EXPECT_EQ(First().X, COORD_AUTO);
        });
    }
}

TEST_F(FormatEditTest, InchesShowTwoDecimalsAndTypedInchesAreStoredInMillimetres) {
    // 25.4 mm wide, which reads 1.00 in inches.
    TemplateList.m_templates = {Named(L"A", 25.4, 100)};
    RunEditor([](CFormatEditDialog& d) {
        Click(d, id::kInches);
        EXPECT_EQ(d.m_units, 0);
        EXPECT_EQ(Edit(d, id::kWidth).Text(), L"1.00");
        // Typed inches are stored in millimetres: 2 x 25.4 = 50.8.
        Edit(d, id::kWidth).SetText(L"2");
        EXPECT_DOUBLE_EQ(First().Width, 50.8);
        EXPECT_EQ(Edit(d, id::kWidth).Text(), L"2");  // the user's text stays
        d.OnOK();
    });
    EXPECT_TRUE(UserCopyExists());  // a units click counts as a change
}

TEST_F(FormatEditTest, SpinsStepAndStopAtZero) {
    // Heights of 0.05 and 0.1 mm sit below and exactly at one 0.1 mm step, for the clamp cases
    // below.
    TemplateList.m_templates = {Named(L"A", 120, 0.05)};
    TemplateList.m_templates.push_back(Named(L"B", 120, 0.1));
    RunEditor([](CFormatEditDialog& d) {
        // A delta of -1 widens by one step: 0.1 mm in millimetres, 0.01 inch (0.254 mm) in inches.
        // The inch sequence +1, -1, -1 nets one step up, so 120.1 + 0.254 = 120.354.
        d.OnSpinDeltaPos(id::kWidthSpin, -1);
        EXPECT_DOUBLE_EQ(First().Width, 120.1);
        EXPECT_EQ(Edit(d, id::kWidth).Text(), L"120.1");
        Click(d, id::kInches);
        d.OnSpinDeltaPos(id::kWidthSpin, 1);
        d.OnSpinDeltaPos(id::kWidthSpin, -1);
        d.OnSpinDeltaPos(id::kWidthSpin, -1);
        EXPECT_NEAR(First().Width, 120.354, 1e-9);
        Click(d, id::kMillimeters);

        int beeps = platform::BeepCount();
        // A step that would take 0.05 below zero stores 0 and beeps once. From 0.1 the step lands
        // exactly on 0 and the beep count stays the same.
        d.OnSpinDeltaPos(id::kHeightSpin, 1);
        EXPECT_EQ(First().Height, 0);
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
        d.SelectRow(1);
        d.OnSpinDeltaPos(id::kHeightSpin, 1);
        EXPECT_EQ(TemplateList.m_templates[1].Height, 0);
        EXPECT_EQ(platform::BeepCount(), beeps + 1);
    });
    TemplateList.m_templates = {Named(L"A", 120, 100)};
    RunEditor([](CFormatEditDialog& d) {
        Click(d, id::kInches);
        d.OnSpinDeltaPos(id::kWidthSpin, -1);
        EXPECT_NEAR(First().Width, 120.254, 1e-9);
        // 120.254 mm / 25.4 = 4.734 inches, shown with two decimals.
        EXPECT_EQ(Edit(d, id::kWidth).Text(), L"4.73");
    });
}

TEST_F(FormatEditTest, SpinsWorkThroughTheirControls) {
    TemplateList.m_templates = {Named(L"A", 120, 100)};
    RunEditor([](CFormatEditDialog& d) {
        // User presses reach the same handler: -1 on width adds 0.1 and +1 on height takes 0.1
        // away.
        d.Item<platform::SpinControl>(id::kWidthSpin)->PressByUser(-1);
        d.Item<platform::SpinControl>(id::kHeightSpin)->PressByUser(1);
        EXPECT_DOUBLE_EQ(First().Width, 120.1);
        EXPECT_DOUBLE_EQ(First().Height, 99.9);
    });
}

TEST_F(FormatEditTest, TrayBoxSetsTheLabelAndLetterMovesTheTemplate) {
    TemplateList.m_templates = {Named(L"Disc", 118, 118), Named(L"Plain")};
    // The tray letter box starts from OptCurrentTray.
    OptCurrentTray = L"G";
    RunEditor([](CFormatEditDialog& d) {
        EXPECT_FALSE(d.Child(id::kTrayLetter)->IsVisible());
        // Checking the tray sets Tray and Label to 1, enables the hole size and disables the label
        // box. Unchecking it later clears only Tray; Label stays 1.
        Click(d, id::kTray);
        EXPECT_EQ(First().Tray, 1);
        EXPECT_EQ(First().Label, 1);
        EXPECT_TRUE(Enabled(d, id::kHoleSize));
        EXPECT_FALSE(Enabled(d, id::kLabel));
        EXPECT_TRUE(d.Child(id::kTrayLetter)->IsVisible());
        EXPECT_EQ(d.Item<platform::ComboBox>(id::kTrayLetter)->Text(), L"G");

        struct Case {
            int item;
            const wchar_t* letter;
            double x, y;
        };
        // Choosing a letter's item sets OptCurrentTray and moves the template to that letter's
        // position.
        const Case cases[] = {{6, L"G", 6.5, 91.0}, {8, L"J", 6.1, 60.9}};
        for (const Case& c : cases) {
            d.Item<platform::ComboBox>(id::kTrayLetter)->ChooseByUser(c.item);
            EXPECT_EQ(OptCurrentTray, c.letter);
            EXPECT_DOUBLE_EQ(First().X, c.x);
            EXPECT_DOUBLE_EQ(First().Y, c.y);
        }
        Click(d, id::kTray);
        EXPECT_EQ(First().Tray, 0);
        EXPECT_EQ(First().Label, 1);
        // The enabled boxes follow the selected row: Plain has no tray, so the label box is on and
        // the hole size off.
        d.SelectRow(1);
        EXPECT_TRUE(Enabled(d, id::kLabel));
        EXPECT_FALSE(Enabled(d, id::kHoleSize));
        d.OnOK();
    });
    // The last chosen letter remains after OK.
    EXPECT_EQ(OptCurrentTray, L"J");
}

TEST_F(FormatEditTest, QualityListStoresTheNegatedItem) {
    CoverTemplate t = Named(L"A");
    t.PrintQuality = 600;  // a resolution: the list shows the default
    TemplateList.m_templates = {t};
    RunEditor([](CFormatEditDialog& d) {
        platform::ComboBox& quality = *d.Item<platform::ComboBox>(id::kQuality);
        ASSERT_EQ(quality.GetCount(), 4);
        // A positive PrintQuality matches no list entry, so item 3 is selected.
        EXPECT_EQ(quality.GetCurSel(), 3);
        EXPECT_EQ(quality.GetItemText(1), L"Standard");
        // Choosing an item writes its value into the template at once; items 0 to 3 store these.
        const int expected[] = {-4, -3, -1, 0};
        for (int i = 0; i < 4; ++i) {
            quality.ChooseByUser(i);
            EXPECT_EQ(First().PrintQuality, expected[i]);
        }
        // No printer: its lists are empty and the media list enabled.
        EXPECT_EQ(d.Item<platform::ComboBox>(id::kMediaType)->GetCount(), 0);
        EXPECT_TRUE(Enabled(d, id::kMediaType));
    });
}

TEST_F(FormatEditTest, TypedLengthsAreReadWithoutTheLocale) {
    // German numbers use a comma as the decimal mark, yet "12,5" below stores 12: reading stops at
    // the comma.
    ASSERT_TRUE(test_support::SetGermanNumbers());
    struct Case {
        const wchar_t* typed;
        double stored;
    };
    // Text that is not a plain decimal number stores 0, as with "abc", "nan", "inf" and "0x10".
    // Exponents are read, and anything beyond 1e6 is held at 1e6.
    const Case cases[] = {{L"abc", 0}, {L"-5", -5},  {L"12.5", 12.5}, {L"12,5", 12}, {L"1e3", 1000},
                          {L"nan", 0}, {L"0x10", 0}, {L"inf", 0},     {L"1e9", 1e6}};
    TemplateList.m_templates = {Named(L"A")};
    RunEditor([&](CFormatEditDialog& d) {
        for (const Case& c : cases) {
            Edit(d, id::kWidth).SetText(c.typed);
            EXPECT_EQ(First().Width, c.stored) << c.typed;
        }
        // The canvas draws the largest cover there can be.
        Edit(d, id::kHeight).SetText(L"-1e300");
        // The lower bound is -1e6.
        EXPECT_EQ(First().Height, -1e6);
        Click(d, id::kCenter);
        host_->Render(d);
        d.OnSpinDeltaPos(id::kWidthSpin, -1);
        // A step up from 1e6 stays at 1e6.
        EXPECT_EQ(First().Width, 1e6);
        host_->Render(d);
    });
    // Restores the C numeric locale so later tests read numbers without the German setting.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(FormatEditTest, SpineBoxesKeepTheTextTypedKeyByKey) {
    CoverTemplate t = Named(L"A");
    // With SpineTransformation set, the spine boxes show and take the template's values.
    t.SpineTransformation = 1;
    TemplateList.m_templates = {t};
    RunEditor([this](CFormatEditDialog& d) {
        platform::EditControl& spine = Edit(d, id::kOriginalSpine);
        EXPECT_EQ(spine.Text(), L"14.0");
        spine.SetFocus();
        // End and four backspaces erase "14.0". Each typed key stores a value, and the box keeps
        // "14" as typed instead of reformatting it.
        host_->Key(d, platform::kKeyEnd);
        for (int i = 0; i < 4; ++i) {
            host_->Key(d, platform::kKeyBackSpace);
        }
        host_->Key(d, '1', 0, L'1');
        host_->Key(d, '4', 0, L'4');
        EXPECT_EQ(spine.Text(), L"14");
        EXPECT_EQ(First().OriginalSpine, 14);
        Edit(d, id::kTargetSpine).SetText(L"6.5");
        EXPECT_EQ(First().TargetSpine, 6.5);
        d.OnOK();
    });
    // Clearing the list before reading makes the checks come from the Plakato.dat that OnOK saved.
    TemplateList = CTemplateList();
    ASSERT_TRUE(ReadTemplateFile(folder_.Path("Plakato.dat")));
    EXPECT_EQ(First().OriginalSpine, 14);
    EXPECT_EQ(First().TargetSpine, 6.5);
}

TEST_F(FormatEditTest, TypedNameClearsTheTranslationIdButShowingDoesNot) {
    CoverTemplate t = Named(L"CD Case Front");
    t.TranslationId = 9000;
    TemplateList.m_templates = {t, Named(L"B")};
    RunEditor([](CFormatEditDialog& d) {
        // Moving away and back reloads the row without touching TranslationId. Only a typed name
        // sets it to -1, and the list row shows the new name at once.
        d.SelectRow(1);
        d.SelectRow(0);
        EXPECT_EQ(First().TranslationId, 9000);
        Edit(d, id::kName).SetText(L"Tom & Jerry");
        EXPECT_EQ(First().TranslationId, -1);
        EXPECT_EQ(d.m_templateList.GetItemText(0), L"Tom & Jerry");
        d.OnOK();
    });
    EXPECT_EQ(First().Name, L"Tom & Jerry");
}

TEST_F(FormatEditTest, EveryFieldGuideAndPrinterValueReadsBackFromTheFile) {
    TemplateList.m_templates = {Named(L"A")};
    RunEditor([this](CFormatEditDialog& d) {
        Edit(d, id::kName).SetText(L"Edited");
        Click(d, id::kCenter);
        Edit(d, id::kLeft).SetText(L"12.3");
        Edit(d, id::kTop).SetText(L"45.6");
        Edit(d, id::kWidth).SetText(L"120.1");
        Edit(d, id::kHeight).SetText(L"118.7");
        Click(d, id::kLabel);
        Edit(d, id::kHoleSize).SetText(L"21.5");
        Click(d, id::kAutoDetect);
        Click(d, id::kSpineTransformation);
        Edit(d, id::kOriginalSpine).SetText(L"13.9");
        Edit(d, id::kTargetSpine).SetText(L"6.1");
        d.Item<platform::ComboBox>(id::kQuality)->ChooseByUser(0);
        // OnNextDialog must be queued before the click that opens the dialog; its callback fills
        // the boxes and presses OK.
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            Edit(line, 1106).SetText(L"1.5");
            Edit(line, 1045).SetText(L"2.5");
            Edit(line, 1046).SetText(L"3.5");
            Edit(line, 1047).SetText(L"4.5");
            // This click turns the line's last value to 0, where a new line gets 1, as the
            // expected shape shows.
            Click(line, 1103);
            line.OnOK();
        });
        Click(d, id::kAddLine);
        OnNextDialog<CEditRectDialog>([](CEditRectDialog& rect) {
            Edit(rect, 1107).SetText(L"0.1");
            // Only two boxes are typed; the others keep the new rectangle's defaults, 0 and 100,
            // as the expected shape shows.
            Edit(rect, 1110).SetText(L"50.2");
            rect.OnOK();
        });
        Click(d, id::kAddRectangle);
        d.OnOK();
    });
    const CoverTemplate edited = First();
    EXPECT_EQ(edited.X, 12.3);
    EXPECT_EQ(edited.HoleSize, 21.5);
    // Quality item 0 stores -4.
    EXPECT_EQ(edited.PrintQuality, -4);
    EXPECT_EQ(edited.Lines, (std::vector<TemplateShape>{{1.5, 2.5, 3.5, 4.5, 0}}));
    EXPECT_EQ(edited.Rects, (std::vector<TemplateShape>{{0.1, 0, 100, 50.2, 1}}));
    // The template read back must equal the edited one field for field, so every value OnOK wrote
    // survives the file.
    TemplateList = CTemplateList();
    ASSERT_TRUE(ReadTemplateFile(folder_.Path("Plakato.dat")));
    ASSERT_EQ(TemplateList.m_templates.size(), 1u);
    EXPECT_EQ(First(), edited);
}

TEST_F(FormatEditTest, GuideListShowsLinesThenRectanglesAndEditsThem) {
    CoverTemplate t = Named(L"A");
    TemplateList.m_templates = {t};
    RunEditor([this](CFormatEditDialog& d) {
        platform::ListBox& list = *d.Item<platform::ListBox>(id::kShapeList);
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) { line.OnOK(); });
        d.OnAddLine();
        OnNextDialog<CEditRectDialog>([](CEditRectDialog& rect) { rect.OnOK(); });
        d.OnAddRectangle();
        // Lines are listed before rectangles, each with its two corners and its type.
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetItemText(0), L"LINE = (0.0, 0.0)(0.0, 0.0), SOLID");
        EXPECT_EQ(list.GetItemText(1), L"RECT = (0.0, 0.0)(100.0, 100.0), SOLID");

        // An edge, then custom again.
        list.ChooseByUser(0);
        EXPECT_TRUE(Enabled(d, id::kEditShape));
        // Set directly, so the line dialog opens on these values.
        First().Lines[0] = {7, 8, 9, 10, 1};
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            // 1014 sets X1 to COORD_LEFT and shows just "LEFT" in the preview. It also empties and
            // disables 1106, while the other four values are kept on OK.
            Click(line, 1014);
            EXPECT_EQ(line.m_x1, COORD_LEFT);
            EXPECT_EQ(line.m_preview, L"LINE = LEFT, SOLID");
            EXPECT_EQ(Edit(line, 1106).Text(), L"");
            EXPECT_FALSE(Enabled(line, 1106));
            line.OnOK();
        });
        d.OnEditShape();
        EXPECT_EQ(First().Lines[0], (TemplateShape{COORD_LEFT, 8, 9, 10, 1}));
        EXPECT_EQ(list.GetItemText(0), L"LINE = LEFT, SOLID");
        list.ChooseByUser(0);
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            EXPECT_TRUE(line.Item<platform::RadioButton>(1014)->IsChecked());
            // Going back to custom resets all four coordinates to 0 and keeps the last value 1.
            Click(line, 1033);
            EXPECT_EQ(line.m_preview, L"LINE = (0.0, 0.0)(0.0, 0.0), SOLID");
            EXPECT_TRUE(Enabled(line, 1106));
            line.OnOK();
        });
        d.OnEditShape();
        EXPECT_EQ(First().Lines[0], (TemplateShape{0, 0, 0, 0, 1}));

        // A line whose first value is automatic: no type, boxes off.
        First().Lines[0] = {COORD_AUTO, 0, 0, 0, 1};
        // The list does not follow direct edits of Lines, so it is refilled before choosing.
        d.FillShapeList();
        list.ChooseByUser(0);
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            // m_lineType -1 means no type button is chosen.
            EXPECT_EQ(line.m_lineType, -1);
            EXPECT_FALSE(line.Child(1106)->IsEnabled());
            line.OnOK();
        });
        d.OnEditShape();
        EXPECT_EQ(First().Lines[0].X1, COORD_AUTO);
        // COORD_AUTO shows as an empty value in the list.
        EXPECT_EQ(list.GetItemText(0), L"LINE = (, 0.0)(0.0, 0.0), SOLID");

        // Delete: the item at the same place, the last one, then none.
        list.ChooseByUser(1);
        // Deleting the last row selects the row that is now last. Deleting the only row leaves no
        // selection, while the delete button stays enabled.
        d.OnDeleteShape();
        EXPECT_TRUE(First().Rects.empty());
        EXPECT_EQ(list.GetCurSel(), 0);
        d.OnDeleteShape();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_TRUE(Enabled(d, id::kDeleteShape));
        d.OnDeleteShape();  // nothing left: nothing happens
        d.OnEditShape();
    });
}

TEST_F(FormatEditTest, GuideInInchesIsShownAndReadInInches) {
    CoverTemplate t = Named(L"A");
    t.Lines.push_back({10, 10, 10, 10, 1});
    TemplateList.m_templates = {t};
    RunEditor([this](CFormatEditDialog& d) {
        Click(d, id::kInches);
        platform::ListBox& list = *d.Item<platform::ListBox>(id::kShapeList);
        // 10 mm shows as 10 / 25.4 = 0.39 inch.
        EXPECT_EQ(list.GetItemText(0), L"LINE = (0.39, 0.39)(0.39, 0.39), SOLID");
        list.ChooseByUser(0);
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            EXPECT_EQ(Edit(line, 1106).Text(), L"0.39");
            Edit(line, 1047).SetText(L"1");
            line.OnOK();
        });
        // OK reads every box back in inches, so the untouched 0.39 becomes 0.39 x 25.4 = 9.906 mm
        // and the typed 1 becomes 25.4 mm.
        d.OnEditShape();
        d.OnOK();
    });
    EXPECT_EQ(First().Lines[0], (TemplateShape{9.906, 9.906, 9.906, 25.4, 1}));
}

TEST_F(FormatEditTest, GuideDialogsTakeTheirTitlesFromTheLanguageOutsideEnglish) {
    // English keeps the template's captions.
    CEditLineDialog line;
    // The callback gets the shown dialog's window, checks its caption and ends it with Cancel so
    // DoModal returns.
    host_->ScriptModal([](platform::Window& w) {
        EXPECT_EQ(w.Text(), L"Add / Edit Line");
        static_cast<platform::Dialog&>(w).EndDialog(platform::kIdCancel);
    });
    EXPECT_EQ(line.DoModal(), platform::kIdCancel);
    CEditRectDialog rect;
    host_->ScriptModal([](platform::Window& w) {
        EXPECT_EQ(w.Text(), L"Add / Edit Rectangle");
        static_cast<platform::Dialog&>(w).EndDialog(platform::kIdCancel);
    });
    EXPECT_EQ(rect.DoModal(), platform::kIdCancel);
}

TEST_F(FormatEditTest, GuideNumbersStayWithinTheTemplatesBound) {
    TemplateList.m_templates = {Named(L"A")};
    RunEditor([this](CFormatEditDialog& d) {
        OnNextDialog<CEditRectDialog>([](CEditRectDialog& rect) {
            // 1e9 is held at 1e6, -1e400 lies beyond double range yet stores the lower bound -1e6,
            // and nan stores 0.
            Edit(rect, 1109).SetText(L"1e9");
            Edit(rect, 1110).SetText(L"-1e400");
            Edit(rect, 1107).SetText(L"nan");
            rect.OnOK();
        });
        d.OnAddRectangle();
        d.OnOK();
    });
    EXPECT_EQ(First().Rects, (std::vector<TemplateShape>{{0, 0, 1e6, -1e6, 1}}));
}

TEST_F(FormatEditTest, OtherLanguagesTranslateTheEditorAndTheGuideDialogs) {
    std::filesystem::create_directory(folder_.native() + "/languages");
    // Entries are id=text lines separated by CRLF.
    folder_.WriteBytes("languages/German.lng",
                       "7000=Vorlagen bearbeiten\r\n7001=Entfernen\r\n7100=Linie\r\n"
                       "7101=Linientyp\r\n7200=Rechteck\r\n7202=Groesse\r\n");
    auto german = std::find_if(LanguageNames.begin(), LanguageNames.end(),
                               [](const wchar_t* n) { return std::wstring(n) == L"German"; });
    // The language is chosen by its index in LanguageNames, and the ASSERT checks the table moved
    // off language 0.
    LanguageTable.SetLanguage(static_cast<int>(german - LanguageNames.begin()));
    ASSERT_NE(LanguageTable.CurrentLanguage(), 0);
    TemplateList.m_templates = {Named(L"A")};
    RunEditor([this](CFormatEditDialog& d) {
        EXPECT_EQ(d.Text(), L"Vorlagen bearbeiten");
        EXPECT_EQ(d.Child(id::kRemove)->Text(), L"Entfernen");
        EXPECT_EQ(d.Child(id::kCenter)->Text(), L"Center");  // never translated
        OnNextDialog<CEditLineDialog>([](CEditLineDialog& line) {
            EXPECT_EQ(line.Text(), L"Linie");
            EXPECT_EQ(line.Child(1105)->Text(), L"Linientyp");
            // 1102 has no entry in the file, so it keeps its English text.
            EXPECT_EQ(line.Child(1102)->Text(), L"Solid");  // the English default
            line.OnCancel();
        });
        d.OnAddLine();
        OnNextDialog<CEditRectDialog>([](CEditRectDialog& rect) {
            EXPECT_EQ(rect.Text(), L"Rechteck");
            EXPECT_EQ(rect.Child(1114)->Text(), L"Groesse");
            rect.OnCancel();
        });
        d.OnAddRectangle();
        // Both dialogs were cancelled, so no shape was added.
        EXPECT_TRUE(First().Lines.empty());
        EXPECT_TRUE(First().Rects.empty());
    });
}

}  // namespace
}  // namespace format_edit_testing
