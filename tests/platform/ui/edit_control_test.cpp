/*
 * Drives an edit field through the offscreen host: typed and editing keys, one change notice per
 * real change of its text (seen as command lines in the owner's Recorder log), read-only mode,
 * notices held back during a scope, dialog keys left alone, its colours, and focus by a press.
 */
#include "platform/ui/edit_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/offscreen_host.h"
#include "recorder.h"

namespace {

using platform::EditControl;
using platform::Rect;

class EditTest : public ::testing::Test {
  protected:
    // The log is cleared after setup, so notices from creation and focusing are not counted.
    EditTest() {
        owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 300, 100), {});
        edit.CreateChild(owner, 1021, Rect::from_size(10, 10, 200, 30));
        edit.SetFocus();
        log.clear();
    }
    // A key without a character passes 0. TypeText uses each character as its own key code.
    void Type(unsigned key, wchar_t ch = 0) { host.Key(owner, key, 0, ch); }
    void TypeText(const std::wstring& text) {
        for (wchar_t ch : text) {
            Type(ch, ch);
        }
    }
    // Counts the log lines the owner writes for a command from field 1021 with the change code.
    size_t Changes() const {
        return static_cast<size_t>(std::count(log.begin(), log.end(), "owner command 1021 768"));
    }

    platform::OffscreenHost host{{1920, 1080}, 96};
    std::vector<std::string> log;
    platform::Recorder owner{&log, "owner"};
    EditControl edit;
};

TEST_F(EditTest, TakesTypedKeysAndTellsItsOwnerOfEachChange) {
    // Caret at 6; two Lefts bring it behind "k", where "a" gives "Plakato". Home+Delete drops "P",
    // End+BackSpace drops "o", leaving "lakat" with the caret at 5. Six letters, "a", Delete and
    // BackSpace make 9 changes; the BackSpace at the start changes nothing and sends no notice.
    TypeText(L"Plakto");
    EXPECT_EQ(edit.Text(), L"Plakto");
    EXPECT_EQ(Changes(), 6u);
    Type(platform::kKeyLeft);
    Type(platform::kKeyLeft);
    TypeText(L"a");
    EXPECT_EQ(edit.Text(), L"Plakato");
    Type(platform::kKeyHome);
    Type(platform::kKeyDelete);
    Type(platform::kKeyEnd);
    Type(platform::kKeyBackSpace);
    EXPECT_EQ(edit.Text(), L"lakat");
    EXPECT_EQ(edit.Caret(), 5u);
    Type(platform::kKeyHome);
    Type(platform::kKeyBackSpace);  // nothing before the caret
    EXPECT_EQ(edit.Text(), L"lakat");
    EXPECT_EQ(Changes(), 9u);
}

TEST_F(EditTest, ReadOnlyFieldKeepsItsText) {
    edit.SetText(L"Job");
    edit.SetReadOnly(true);
    log.clear();
    TypeText(L"x");
    Type(platform::kKeyBackSpace);
    EXPECT_EQ(edit.Text(), L"Job");
    EXPECT_EQ(Changes(), 0u);
    edit.SetReadOnly(false);
    TypeText(L"s");
    EXPECT_EQ(edit.Text(), L"Jobs");
}

TEST_F(EditTest, ChangesAreHeldBackWhileTheOwnerWritesItsValues) {
    {
        // While a holder is alive the text still changes but no notice goes out, and none is sent
        // later for it.
        platform::EditChangesHeld held;
        edit.SetText(L"from the owner");
        EXPECT_EQ(Changes(), 0u);
    }
    EXPECT_EQ(edit.Text(), L"from the owner");
    // Setting the same text is no change.
    edit.SetText(L"from the owner");  // no change, nothing to tell
    EXPECT_EQ(Changes(), 0u);
    edit.SetText(L"later");
    EXPECT_EQ(Changes(), 1u);
    TypeText(L"!");
    EXPECT_EQ(edit.Text(), L"later!");
    EXPECT_EQ(Changes(), 2u);
}

TEST_F(EditTest, DialogKeysStayTheDialogs) {
    // Return, Tab and Escape neither enter text nor send a notice.
    Type(platform::kKeyReturn);
    Type(platform::kKeyTab);
    Type(platform::kKeyEscape);
    EXPECT_EQ(edit.Text(), L"");
    EXPECT_EQ(Changes(), 0u);
}

TEST_F(EditTest, ShowsItsColoursInsideTheBorder) {
    // The text area lies 2 px inside each edge of the 200×30 field. (110, 13) in the owner is
    // inside it and shows the background; the field's corner at (10, 10) shows the border colour.
    EXPECT_EQ(edit.TextArea(), (Rect{2, 2, 198, 28}));
    edit.SetColors(0x202020, 0xC8C8C8);
    edit.SetReadOnlyColors(0x606060, 0x8C8C8C);
    EXPECT_EQ(host.Pixel(owner, 10 + 100, 10 + 3), 0xC8C8C8u);
    EXPECT_EQ(host.Pixel(owner, 10, 10), 0x7A7A7Au);
    edit.SetReadOnly(true);
    EXPECT_EQ(edit.TextColor(), 0x606060u);
    EXPECT_EQ(host.Pixel(owner, 10 + 100, 10 + 3), 0x8C8C8Cu);
}

TEST_F(EditTest, APressFocusesIt) {
    platform::Window other;
    other.CreateChild(owner, 5, Rect::from_size(250, 10, 20, 20));
    other.SetFocus();
    // (50, 20) lies within the field's 10..210 by 10..40. The pointer over it then shows an
    // I-beam.
    host.Press(owner, {50, 20});
    EXPECT_TRUE(edit.HasFocus());
    host.MoveTo(owner, {50, 21});
    EXPECT_EQ(host.CurrentCursor(), platform::Cursor::IBeam);
}

}  // namespace
