// The template editor's list and its commands on whole templates: what the
// live list, the user copy and the main window's indices hold afterwards.
#include <signal.h>
#include <sys/resource.h>

#include <gmock/gmock.h>

#include "app/template_editor/format_edit_ids.h"
#include "format_edit_fixture.h"
#include "templates/template_file.h"

namespace format_edit_testing {
namespace {

namespace id = format_edit_id;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives the live list's names in order, for comparing a whole list at once.
std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (const CoverTemplate& t : TemplateList.m_templates) {
        names.push_back(t.Name);
    }
    return names;
}

TEST_F(FormatEditTest, AddOnAnEmptyListMakesTheNewTemplateAndOkWritesIt) {
    EXPECT_EQ(RunEditor([](CFormatEditDialog& d) {
                  d.OnAdd();
                  // The new template takes row 0 and is selected.
                  EXPECT_EQ(d.SelectedTemplate(), 0);
                  d.OnOK();
              }),
              platform::kIdOk);
    ASSERT_EQ(TemplateList.m_templates.size(), 1u);
    const CoverTemplate& t = TemplateList.m_templates[0];
    // The whole template is compared. It differs from a default CoverTemplate only in its name,
    // its automatic position and its 100 by 100 size.
    CoverTemplate expected;
    expected.Name = L"New Template";
    expected.X = expected.Y = COORD_AUTO;
    expected.Width = expected.Height = 100;
    EXPECT_EQ(t, expected);  // spines 14/7, no flags, no shapes, -1, -1, 0, ids -1
    // OnOK wrote the user copy with CRLF line ends. Only a few lines are checked, not the whole
    // file.
    std::string file = UserCopy();
    EXPECT_THAT(file, HasSubstr("[New Template]\r\n"));
    EXPECT_THAT(file, HasSubstr("SIZE       = 100, 100\r\n"));
    EXPECT_THAT(file, HasSubstr("POSITION   = AUTO\r\n"));
    EXPECT_THAT(file, HasSubstr("AUTODETECT = NO\r\n"));
}

TEST_F(FormatEditTest, AddTakesTheFirstFreeName) {
    struct Case {
        std::vector<const wchar_t*> present;
        std::wstring added;
    };
    // A name is taken regardless of case. The base name is used whenever it is free, even if a
    // numbered one exists. Otherwise the numbers count up from (1) to the first free one.
    const Case cases[] = {
        {{L"New Template", L"New Template (1)"}, L"New Template (2)"},
        {{L"new template"}, L"New Template"},
        {{L"New Template (1)"}, L"New Template"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list, and the new template is appended at its end.
        TemplateList = CTemplateList();
        for (const wchar_t* name : c.present) {
            TemplateList.m_templates.push_back(Named(name));
        }
        RunEditor([](CFormatEditDialog& d) {
            d.OnAdd();
            d.OnOK();
        });
        EXPECT_EQ(TemplateList.m_templates.back().Name, c.added);
    }
}

TEST_F(FormatEditTest, CopyIsNamedAfterTheShownNameAndStandsBehindIt) {
    CoverTemplate translated = Named(L"CD Case Front");
    translated.TranslationId = 9000;
    translated.Lines.push_back({COORD_LEFT, 0, 0, 0, 1});
    TemplateList.m_templates = {Named(L"A"), translated, Named(L"C")};
    // The default text for id 9000 makes row 1 show "CD Case" rather than its own name.
    LanguageTable.SetDefaultText(9000, L"CD Case");
    RunEditor(
        [](CFormatEditDialog& d) {
            EXPECT_EQ(d.m_templateList.GetItemText(1), L"CD Case");
            // The copy is inserted right behind its source and selected, so C moves to row 3.
            d.OnCopy();
            EXPECT_EQ(d.SelectedTemplate(), 2);
            EXPECT_EQ(d.m_templateList.GetItemText(2), L"Copy of CD Case");
            EXPECT_EQ(d.m_name, L"Copy of CD Case");
            d.OnOK();
        },
        1);
    ASSERT_EQ(TemplateList.m_templates.size(), 4u);
    const CoverTemplate& copy = TemplateList.m_templates[2];
    EXPECT_EQ(copy.Name, L"Copy of CD Case");
    // The copy stores the shown name itself, so it carries no translation id (-1), yet it keeps
    // the source's shapes.
    EXPECT_EQ(copy.TranslationId, -1);
    EXPECT_EQ(copy.Lines, translated.Lines);
}

TEST_F(FormatEditTest, TemplateWithoutATextForItsIdShowsItsOwnName) {
    CoverTemplate t = Named(L"Own name");
    t.TranslationId = 8999;  // not a text of the table
    TemplateList.m_templates = {t};
    RunEditor([](CFormatEditDialog& d) {
        // With no text for its id, the row and the name field fall back to the template's own
        // Name.
        EXPECT_EQ(d.m_templateList.GetItemText(0), L"Own name");
        EXPECT_EQ(d.m_name, L"Own name");
    });
}

TEST_F(FormatEditTest, RemoveSelectsTheRowThatTakesItsPlace) {
    TemplateList.m_templates = {Named(L"A"), Named(L"B"), Named(L"C")};
    RunEditor(
        [](CFormatEditDialog& d) {
            // Row 2 is the last row. After removing it, the row that takes its place is the new
            // last row.
            d.OnRemove();
            EXPECT_EQ(d.SelectedTemplate(), 1);  // the new last row
            EXPECT_EQ(d.m_templateList.GetItemCount(), 2);
            d.OnOK();
        },
        2);
    EXPECT_THAT(Names(), ElementsAre(L"A", L"B"));

    TemplateList.m_templates = {Named(L"Only")};
    RunEditor([](CFormatEditDialog& d) {
        d.OnRemove();
        // Removing the only row leaves nothing selected. Remove and Copy then change nothing.
        EXPECT_EQ(d.SelectedTemplate(), -1);
        EXPECT_EQ(d.m_templateList.GetItemCount(), 0);
        d.OnRemove();  // nothing selected: nothing happens
        d.OnCopy();
        d.OnOK();
    });
    EXPECT_TRUE(TemplateList.m_templates.empty());
}

TEST_F(FormatEditTest, MoveSwapsWithTheNeighbourAndWithoutSelectionDoesNothing) {
    TemplateList.m_templates = {Named(L"A"), Named(L"B"), Named(L"C")};
    RunEditor(
        [](CFormatEditDialog& d) {
            // The editor opens on the last row, so Move Down starts disabled.
            EXPECT_FALSE(Enabled(d, id::kMoveDown));
            // The selection follows the moved template from row 2 to row 1. m_updating back at 0
            // shows the guard held during the move was released.
            d.OnMoveUp();
            EXPECT_THAT(Names(), ElementsAre(L"A", L"C", L"B"));
            EXPECT_EQ(d.SelectedTemplate(), 1);
            EXPECT_EQ(d.m_templateList.GetItemText(1), L"C");
            EXPECT_EQ(d.m_name, L"C");  // the list's notification showed it
            EXPECT_EQ(d.m_updating, 0);
            EXPECT_TRUE(Enabled(d, id::kMoveUp));
            EXPECT_TRUE(Enabled(d, id::kMoveDown));

            // A click below the last row leaves the buttons on.
            d.m_templateList.ClickByUser(-1);
            // The click on no row clears the selection. Both moves then leave the order as it was.
            EXPECT_EQ(d.SelectedTemplate(), -1);
            d.OnMoveDown();
            d.OnMoveUp();
            EXPECT_THAT(Names(), ElementsAre(L"A", L"C", L"B"));
            d.OnOK();
        },
        2);
}

TEST_F(FormatEditTest, InitialTemplateBeyondTheListOpensWithoutSelection) {
    TemplateList.m_templates = {Named(L"A")};
    RunEditor(
        [](CFormatEditDialog& d) {
            // Initial index 5 lies beyond a one-row list, so no row is selected and the fields are
            // empty.
            EXPECT_EQ(d.SelectedTemplate(), -1);
            EXPECT_EQ(Edit(d, id::kName).Text(), L"");
            EXPECT_EQ(Edit(d, id::kWidth).Text(), L"");
            d.OnGeometryChange();  // field handlers without a template do nothing
            d.OnSpinDeltaPos(id::kWidthSpin, -1);
            d.OnOK();
        },
        5);
    // Nothing changed, so OK wrote no user copy.
    EXPECT_FALSE(UserCopyExists());
}

TEST_F(FormatEditTest, RestoreAppendsTheShippedTemplatesOnYesOnly) {
    folder_.WriteBytes("Defaults.dat", "[Shipped]\r\nSIZE = 50, 60\r\n// ****** end\r\n");
    TemplateList.m_templates = {Named(L"Mine")};
    struct Case {
        int answer;
        std::vector<std::wstring> names;
    };
    // The list is not reset between cases, so each case starts from the previous one's result. No
    // leaves it alone. Each Yes appends the shipped templates behind the user's own, even when a
    // shipped name is already there.
    const Case cases[] = {
        {platform::kIdNo, {L"Mine"}},
        {platform::kIdYes, {L"Mine", L"Shipped"}},
        {platform::kIdYes, {L"Mine", L"Shipped", L"Shipped"}},
    };
    for (const Case& c : cases) {
        bool asked = false;
        RunEditor([&](CFormatEditDialog& d) {
            // The box runs modally inside OnRestoreDefaults, so its answer has to be scripted
            // before the call.
            AnswerNextBox(c.answer, &asked);
            d.OnRestoreDefaults();
            EXPECT_EQ(d.m_templateList.GetItemCount(), static_cast<int>(c.names.size()));
            d.OnOK();
        });
        EXPECT_TRUE(asked);
        EXPECT_EQ(Names(), c.names);
    }
    EXPECT_THAT(UserCopy(), HasSubstr("[Shipped]"));
}

// There is no Defaults.dat here. The Yes still counts as a change, so OK writes the user copy.
TEST_F(FormatEditTest, RestoreWithoutDefaultsStillCountsAsAChange) {
    TemplateList.m_templates = {Named(L"Mine")};
    RunEditor([this](CFormatEditDialog& d) {
        AnswerNextBox(platform::kIdYes);
        d.OnRestoreDefaults();
        d.OnOK();
    });
    EXPECT_TRUE(UserCopyExists());
}

TEST_F(FormatEditTest, CancelPutsBackEverythingTheCommandsChanged) {
    folder_.WriteBytes("Defaults.dat",
                       "[Shipped]\r\nSIZE = 50, 60\r\nCALIBRATEX = 2\r\nCALIBRATEY = 3\r\n"
                       "// ****** shipped trailer\r\n");
    // Row 1 carries a tray, a label, a line and a spine transformation, so the commands have
    // fields to change.
    CoverTemplate tray = Named(L"Tray", 118, 118);
    tray.Tray = tray.Label = 1;
    tray.Lines.push_back({1, 2, 3, 4, 0});
    tray.SpineTransformation = 1;
    TemplateList.m_templates = {Named(L"A"), tray, Named(L"C")};
    TemplateList.m_trailer = L"// ****** mine\r\n";
    TemplateList.m_calibrateX = 0.5;
    // The current tray is an option outside the list, and Cancel must put it back too.
    OptCurrentTray = L"G";
    // A full copy of the list, taken before any run, that each cancelled run must equal
    // afterwards.
    const CTemplateList before = TemplateList;

    using Command = std::function<void(CFormatEditDialog&)>;
    const Command commands[] = {
        [](CFormatEditDialog& d) { d.OnAdd(); },
        [](CFormatEditDialog& d) { d.OnCopy(); },
        [](CFormatEditDialog& d) { d.OnRemove(); },
        [](CFormatEditDialog& d) { d.OnMoveUp(); },
        [this](CFormatEditDialog& d) {
            AnswerNextBox(platform::kIdYes);
            d.OnRestoreDefaults();
            // Restoring takes the calibration and the trailer from Defaults.dat, replacing the
            // list's own.
            EXPECT_EQ(TemplateList.m_calibrateX, 2);
            EXPECT_EQ(TemplateList.m_trailer, L"// ****** shipped trailer\r\n");
        },
        [](CFormatEditDialog& d) {
            d.Item<platform::ComboBox>(id::kTrayLetter)->ChooseByUser(8);  // J
            // Choosing a tray letter changes the option at once, before OK.
            EXPECT_EQ(OptCurrentTray, L"J");
        },
        [](CFormatEditDialog& d) {
            // Deletes the shape selected in the run's first step: the tray's only line.
            d.OnDeleteShape();
            EXPECT_TRUE(TemplateList.m_templates[1].Lines.empty());
        },
        [](CFormatEditDialog& d) { Edit(d, id::kWidth).SetText(L"77"); },
    };
    for (const Command& command : commands) {
        EXPECT_EQ(RunEditor(
                      [&](CFormatEditDialog& d) {
                          // Each run opens on row 1 with its shape 0 selected, so Delete Shape has
                          // something to act on.
                          d.Item<platform::ListBox>(id::kShapeList)->ChooseByUser(0);
                          command(d);
                          d.OnCancel();
                      },
                      1),
                  platform::kIdCancel);
        EXPECT_EQ(TemplateList.m_templates, before.m_templates);
        EXPECT_EQ(TemplateList.m_trailer, before.m_trailer);
        EXPECT_EQ(TemplateList.m_calibrateX, 0.5);
        // m_calibrateY was 0 before the runs, so it must be 0 again.
        EXPECT_EQ(TemplateList.m_calibrateY, 0);
        EXPECT_EQ(OptCurrentTray, L"G");
    }
    // No cancelled run wrote the user copy.
    EXPECT_FALSE(UserCopyExists());

    // OK without a change writes nothing either.
    RunEditor([](CFormatEditDialog& d) { d.OnOK(); });
    EXPECT_FALSE(UserCopyExists());
}

TEST_F(FormatEditTest, OkThatCannotWriteSaysSoAndStaysOpen) {
    TemplateList.m_templates = {Named(L"A")};
    folder_.WriteBytes("Plakato.dat", "[Old]\r\nSIZE = 1, 2\r\n");
    RunEditor([this](CFormatEditDialog& d) {
        d.OnAdd();
        // A disk that takes no more: writing the new file fails.
        struct rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit tiny = old;
        tiny.rlim_cur = 8;
        auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
        bool told = false;
        // The error box is answered OK.
        AnswerNextBox(platform::kIdOk, &told);
        d.OnOK();
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
        EXPECT_TRUE(told);
        // After the failed write, the editor is still open and the old user copy keeps its bytes.
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(UserCopy(), "[Old]\r\nSIZE = 1, 2\r\n");
        // With the limit lifted, the second OK writes the file and ends the editor.
        d.OnOK();
        EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_THAT(UserCopy(), HasSubstr("[New Template]"));
}

TEST_F(FormatEditTest, NamesBeyondLatin1SurviveTheUserCopy) {
    TemplateList.m_templates = {Named(L"\u041e\u0431\u043b\u043e\u0436\u043a\u0430")};
    RunEditor([](CFormatEditDialog& d) {
        d.OnCopy();
        d.OnOK();
    });
    std::string bytes = UserCopy();
    ASSERT_GE(bytes.size(), 2u);
    // A user copy holding a name beyond Latin-1 must begin with these two bytes.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // A copy of the written list is kept, because the list is reset before the file is read back.
    const std::vector<CoverTemplate> written = TemplateList.m_templates;
    TemplateList = CTemplateList();
    ASSERT_TRUE(ReadTemplateFile(folder_.Path("Plakato.dat")));
    EXPECT_EQ(TemplateList.m_templates, written);
    EXPECT_EQ(TemplateList.m_templates[1].Name,
              L"Copy of \u041e\u0431\u043b\u043e\u0436\u043a\u0430");

    // Without such names the file is 8-bit text as before.
    TemplateList.m_templates = {Named(L"Caf\u00e9")};
    RunEditor([](CFormatEditDialog& d) {
        d.OnCopy();
        d.OnOK();
    });
    // With only Latin-1 names, the file equals the template text narrowed character by character.
    // This holds because every character is below 256.
    std::wstring text = TemplateFileText(TemplateList);
    std::string latin1(text.begin(), text.end());
    EXPECT_EQ(UserCopy(), latin1);
}

TEST_F(FormatEditTest, IndicesFollowTheTemplatesTheyNamed) {
    TemplateList.m_templates = {Named(L"A"), Named(L"B"), Named(L"C"), Named(L"D")};
    // The dialog is built here rather than in RunEditor, so IndexAfterEditing can still be asked
    // after DoModal returns.
    CFormatEditDialog dialog;
    dialog.m_initialTemplate = 3;
    host_->ScriptModal([&](platform::Window&) {
        dialog.OnMoveUp();  // D, C: A B D C
        // Row 0, A, is selected so that Remove takes it.
        dialog.SelectRow(0);
        dialog.OnRemove();  // B D C
        dialog.OnAdd();     // B D C New
        dialog.OnOK();
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.IndexAfterEditing(3), 1);  // D
    EXPECT_EQ(dialog.IndexAfterEditing(2), 2);  // C
    EXPECT_EQ(dialog.IndexAfterEditing(1), 0);  // B
    EXPECT_EQ(dialog.IndexAfterEditing(0), 0);  // A was removed: the first
    // An index beyond the list before editing comes back unchanged.
    EXPECT_EQ(dialog.IndexAfterEditing(99), 99);
}

}  // namespace
}  // namespace format_edit_testing
