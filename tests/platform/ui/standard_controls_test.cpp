// The standard controls without a display: what they tell their parent,
// what code sets silently, and how a dialog makes them from its template.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/beep.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/group_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/push_button.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_control.h"
#include "platform/ui/static_text.h"
#include "recorder.h"
#include "tests/support/run_loop.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Controls : public ::testing::Test {
  protected:
    // The owner is a 400 by 300 top-level window with no parent, so every point a test passes to
    // `host` together with `owner` must fall inside that area to reach a child.
    Controls() { owner.CreateTopLevel(nullptr, Rect::from_size(0, 0, 400, 300), {}); }
    template <class T>
    T& Add(T& control, int id, Rect rect) {
        control.CreateChild(owner, id, rect);
        return control;
    }

    // What the owner was told, without its cursor requests.
    std::vector<std::string> Told() const {
        // Each notification reaches the log as "owner command <id> <code>". Matching " command "
        // keeps only those lines and drops the other lines the recorder writes.
        std::vector<std::string> told;
        for (const std::string& line : log) {
            if (line.find(" command ") != std::string::npos) {
                told.push_back(line);
            }
        }
        return told;
    }

    // Declared first, so the host is built before any window and destroyed after all of them.
    OffscreenHost host{{1920, 1080}, 96};
    std::vector<std::string> log;
    // Declared after `log` because the recorder keeps a pointer to it, and the vector must exist
    // before the owner can write.
    Recorder owner{&log, "owner"};
};

TEST_F(Controls, PushButtonClicksOnReleaseInsideAndBySpace) {
    PushButton button;
    Add(button, 3, Rect::from_size(10, 10, 80, 24));
    // (20, 20) lies inside the button's rect, which runs from (10, 10) to (90, 34). A click there
    // is the first notification.
    host.Click(owner, {20, 20});
    host.Press(owner, {20, 20});
    // A press followed by a release outside the rect sends nothing. Together with the disabled
    // click below, this is why exactly two lines are expected: the first click and the space key.
    host.Release(owner, {200, 200});  // let go outside: no click
    host.Key(owner, kKeySpace, 0, L' ');
    button.Enable(false);
    host.Click(owner, {20, 20});
    EXPECT_THAT(Told(), ElementsAre("owner command 3 0", "owner command 3 0"));
}

TEST_F(Controls, CheckBoxTurnsOnClickButNotWhenSetByCode) {
    CheckBox box;
    Add(box, 1053, Rect::from_size(10, 10, 100, 16));
    // Each user click flips the box and tells the owner. The `SetCheck` below changes the state
    // silently, so the log ends with two lines, not three.
    host.Click(owner, {15, 15});
    EXPECT_TRUE(box.IsChecked());
    host.Click(owner, {15, 15});
    EXPECT_FALSE(box.IsChecked());
    box.SetCheck(true);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_THAT(Told(), ElementsAre("owner command 1053 0", "owner command 1053 0"));
}

TEST_F(Controls, RadioGroupRunsToTheNextGroupStartAndCanHaveNoneOn) {
    RadioButton inches, millimetres, other;
    // `inches` starts a group and `millimetres` joins it. `other` starts a second group, so the
    // first group holds just these two.
    Add(inches, 1045, Rect::from_size(10, 10, 100, 16)).SetGroupStart(true);
    Add(millimetres, 1046, Rect::from_size(10, 30, 100, 16));
    Add(other, 1047, Rect::from_size(10, 50, 100, 16)).SetGroupStart(true);
    other.SetCheck(true);
    // `other` is on, but it lies in the next group, so the group that starts at `inches` still has
    // none on and reports -1.
    EXPECT_EQ(GetRadioGroupValue(inches), -1);
    // The index counts from the group start, so 1 is `millimetres`. Setting it from code tells the
    // owner nothing.
    SetRadioGroupValue(inches, 1);
    EXPECT_TRUE(millimetres.IsChecked());
    EXPECT_THAT(Told(), IsEmpty());

    // (15, 15) hits `inches`, which now reports group value 0. Its group partner goes off, while
    // `other` in the next group keeps its state.
    host.Click(owner, {15, 15});
    EXPECT_EQ(GetRadioGroupValue(millimetres), 0);
    EXPECT_FALSE(millimetres.IsChecked());
    EXPECT_TRUE(other.IsChecked());  // another group
    host.Click(owner, {15, 15});     // on already: still told
    EXPECT_THAT(Told(), ElementsAre("owner command 1045 0", "owner command 1045 0"));

    // -1 turns every button in the group off.
    SetRadioGroupValue(inches, -1);
    EXPECT_EQ(GetRadioGroupValue(inches), -1);
    // `other` starts the last group and nothing follows it, so its group holds only itself.
    EXPECT_EQ(RadioGroup(other).size(), 1u);
}

TEST_F(Controls, ListBoxTellsChoicesOnlyWhenItNotifies) {
    struct Case {
        bool notify;
        std::vector<std::string> expected;
    };
    // When notifying, one line comes from the click and one from the Up key, both with code 1.
    // Without notify, nothing is sent.
    const Case cases[] = {{true, {"owner command 1065 1", "owner command 1065 1"}}, {false, {}}};
    for (const Case& c : cases) {
        log.clear();
        ListBox list;
        Add(list, 1065, Rect::from_size(10, 10, 200, 100)).SetNotify(c.notify);
        EXPECT_EQ(list.AddString(L"LINE = LEFT, SOLID"), 0);
        EXPECT_EQ(list.AddString(L"RECT = (0.0, 0.0)(100.0, 100.0), SOLID"), 1);
        list.SetItemData(1, 1000);
        list.SetCurSel(0);
        EXPECT_EQ(list.GetCurSel(), 0);
        // For an item height of 16, second = 1 + 16 + 8 = 25. The click then lands at y = 35,
        // measured from the list's top at 10, which is half a row into item 1.
        int second = 1 + list.ItemHeight() + list.ItemHeight() / 2;
        host.Click(owner, {20, 10 + second});
        EXPECT_EQ(list.GetCurSel(), 1);
        EXPECT_EQ(list.GetItemData(list.GetCurSel()), 1000);
        host.Key(owner, kKeyUp);
        EXPECT_EQ(list.GetCurSel(), 0);
        // An index past the two items leaves no selection (-1) rather than keeping the old one.
        // Like every call made from code, it sends nothing.
        list.SetCurSel(7);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_EQ(Told(), c.expected);
        // The list is local to the loop body, so each case starts from a fresh control.
        // `log.clear()` above keeps the cases' notifications apart.
        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST_F(Controls, ComboBoxSortsAndTellsChoicesButNotTypingOrCode) {
    ComboBox tray;
    tray.SetEditable(true);
    tray.SetSorted(true);
    Add(tray, 1025, Rect::from_size(10, 10, 100, 120));
    // Added as G, b, A, K. The sorted order checked below puts "b" between "A" and "G", so the
    // sort ignores case.
    for (const wchar_t* letter : {L"G", L"b", L"A", L"K"}) {
        tray.AddString(letter);
    }
    std::vector<std::wstring> items;
    for (int i = 0; i < tray.GetCount(); ++i) {
        items.push_back(tray.GetItemText(i));
    }
    EXPECT_THAT(items, ElementsAre(L"A", L"b", L"G", L"K"));
    // The match is not case-sensitive: "g" finds "G" at index 2. A string with no match returns -1
    // and leaves the current selection at 2.
    EXPECT_EQ(tray.SelectString(L"g"), 2);
    EXPECT_EQ(tray.SelectString(L"Z"), -1);
    EXPECT_EQ(tray.GetCurSel(), 2);
    EXPECT_EQ(tray.Text(), L"G");
    EXPECT_THAT(Told(), IsEmpty());

    // One choice by the user produces two notifications, code 9 and then code 1, in that order.
    tray.ChooseByUser(3);
    EXPECT_THAT(Told(), ElementsAre("owner command 1025 9", "owner command 1025 1"));
    log.clear();
    tray.SetFocus();
    // In the editable combo a typed character is appended to the current text, "K" becoming "Kx".
    // The typed text matches no item, so the selection falls to -1. Typing tells the owner
    // nothing.
    host.Key(owner, 'x', 0, L'x');
    EXPECT_EQ(tray.Text(), L"Kx");
    EXPECT_EQ(tray.GetCurSel(), -1);
    EXPECT_THAT(Told(), IsEmpty());

    // Not set editable, so it is a drop-down list: only keys that move the selection change it,
    // and the 'x' types nothing.
    ComboBox list;  // a drop-down list: keys choose, nothing is typed
    Add(list, 1063, Rect::from_size(10, 200, 100, 80));
    list.AddString(L"Plain");
    list.AddString(L"<printer default>");
    list.SetItemData(1, -1);
    list.SetFocus();
    host.Key(owner, kKeyDown);
    host.Key(owner, 'x', 0, L'x');
    host.Key(owner, kKeyDown);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(list.GetItemData(1), -1);
    // The log was cleared after `ChooseByUser`, and typing added nothing, so all four lines come
    // from the keys pressed on this list.
    EXPECT_EQ(Told().size(), 4u);
}

TEST_F(Controls, HeldChangesReachNobody) {
    ComboBox combo;
    EditControl edit;
    Add(combo, 1076, Rect::from_size(10, 10, 100, 80));
    Add(edit, 1044, Rect::from_size(10, 100, 100, 20));
    combo.AddString(L"High");
    {
        // While `held` lives, both the user's choice and the edit's text change are swallowed.
        // Nothing arrives even after the scope ends, so a held change is dropped, not deferred.
        ChangesHeld held;
        combo.ChooseByUser(0);
        edit.SetText(L"120.0");
    }
    EXPECT_THAT(Told(), IsEmpty());
    edit.SetText(L"12");
    // Outside the hold, a text change set from code does notify, with code 768.
    EXPECT_THAT(Told(), ElementsAre("owner command 1044 768"));
}

TEST_F(Controls, SpinTellsUpAsMinusOneAndDownAsPlusOne) {
    struct Delta : Recorder {
        using Recorder::Recorder;
        std::vector<int> deltas;
        // `Delta()` is read while handling the notification. The final check shows it reads 0
        // afterwards, so the value is only valid inside this handler.
        void OnCommand(int, int code, Window& from) override {
            if (code == kDeltaPos) {
                deltas.push_back(static_cast<SpinControl&>(from).Delta());
            }
        }
    };
    Delta parent{&log, "parent"};
    parent.CreateTopLevel(nullptr, Rect::from_size(0, 0, 100, 100), {});
    SpinControl spin;
    spin.CreateChild(parent, 1089, Rect::from_size(10, 10, 16, 24));
    // The spin is 24 high from y = 10. y = 12 falls on the upper arrow, giving -1, and y = 30
    // falls on the lower arrow, giving +1.
    host.Click(parent, {15, 12});
    host.Click(parent, {15, 30});
    host.Key(parent, kKeyUp);  // the click gave it the focus
    host.Key(parent, kKeyDown);
    spin.Enable(false);
    // A disabled spin ignores a press made for the user, so the four deltas are the two clicks and
    // the two keys.
    spin.PressByUser(-1);
    EXPECT_THAT(parent.deltas, ElementsAre(-1, 1, -1, 1));
    EXPECT_EQ(spin.Delta(), 0);
}

// Runs the loop until a timer of the test's own, set now for `ms`, has
// fired: every timer due before it has fired too.
void RunLoopFor(unsigned ms) {
    bool fired = false;
    // A one-shot GLib timer at default priority. Returning G_SOURCE_REMOVE stops it after the
    // first firing, and the flag lets the loop below stop.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, ms,
        [](gpointer data) {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &fired, nullptr);
    // This ASSERT ends only this helper on a timeout, not the calling test.
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return fired; }, std::chrono::seconds(60)));
}

TEST_F(Controls, SpinRepeatsWhileAnArrowIsHeldAndOverIt) {
    struct Delta : Recorder {
        using Recorder::Recorder;
        std::vector<int> deltas;
        void OnCommand(int, int code, Window& from) override {
            if (code == kDeltaPos) {
                deltas.push_back(static_cast<SpinControl&>(from).Delta());
            }
        }
    };
    Delta parent{&log, "parent"};
    parent.CreateTopLevel(nullptr, Rect::from_size(0, 0, 100, 100), {});
    SpinControl spin;
    spin.CreateChild(parent, 1089, Rect::from_size(10, 10, 16, 24));
    // Both values must be positive for the waits below to be meaningful. Each wait adds four
    // intervals so that several ticks would fall within it.
    const SpinControl::RepeatTiming repeat = SpinControl::Repeat();
    ASSERT_GT(repeat.delay, 0u);
    ASSERT_GT(repeat.interval, 0u);

    // The first step at once, more while the arrow is held.
    host.Press(parent, {15, 30});
    // The press itself steps once, before any timer runs. The following steps come from the repeat
    // timer and are all +1.
    EXPECT_THAT(parent.deltas, ElementsAre(1));
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return parent.deltas.size() >= 4; },
                                           std::chrono::seconds(60)));
    EXPECT_THAT(parent.deltas, ::testing::Each(1));

    // Off the arrow (onto the other one) the steps pause; back over it they
    // go on.
    host.MoveTo(parent, {15, 12});
    size_t paused = parent.deltas.size();
    RunLoopFor(repeat.interval * 4);
    EXPECT_EQ(parent.deltas.size(), paused);
    host.MoveTo(parent, {15, 31});
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return parent.deltas.size() >= paused + 2; },
                                           std::chrono::seconds(60)));

    // Let go: no more steps.
    host.Release(parent, {15, 31});
    // Releasing ends the hold. Waiting one delay plus four intervals proves that no stray timer
    // keeps stepping.
    EXPECT_FALSE(spin.IsHeld());
    size_t released = parent.deltas.size();
    RunLoopFor(repeat.delay + repeat.interval * 4);
    EXPECT_EQ(parent.deltas.size(), released);

    // A spin disabled while held stops at its next tick.
    host.Press(parent, {15, 12});
    spin.Enable(false);
    RunLoopFor(repeat.delay + repeat.interval * 4);
    EXPECT_FALSE(spin.IsHeld());
    EXPECT_EQ(parent.deltas.size(), released + 1);
    EXPECT_EQ(parent.deltas.back(), -1);
    host.Release(parent, {15, 12});
}

TEST(Beep, IsCountedWithoutADisplay) {
    // The count is only compared with its value before the beep, since it is not reset between
    // tests.
    int before = BeepCount();
    MessageBeep();
    EXPECT_EQ(BeepCount(), before + 1);
}

class ListViewTest : public Controls {
  protected:
    struct Watcher : Recorder {
        using Recorder::Recorder;
        std::vector<std::string> changes;
        // Records each item change as "item:old>new" using the state values. For example, "0:0>3"
        // means row 0 went from no state to selected and focused.
        void OnCommand(int, int code, Window& from) override {
            if (code == kItemChanged) {
                const ListView::Change& c = static_cast<ListView&>(from).LastChange();
                changes.push_back(std::to_string(c.item) + ":" + std::to_string(c.oldState) + ">" +
                                  std::to_string(c.newState));
            }
        }
    };
    ListViewTest() {
        parent.CreateTopLevel(nullptr, Rect::from_size(0, 0, 200, 200), {});
        // The list covers the parent from (0, 0), so a y of k * RowHeight() in the parent's
        // coordinates is the top of row k.
        list.CreateChild(parent, 1047, Rect::from_size(0, 0, 200, 200));
        list.SetStripeColors(0xF0FFF0, 0xFFFFFF);
        list.SetSelectionColors(0x00D7FF, 0x000000);
        list.InsertColumn(L"Nr.", 0);
        for (int i = 0; i < 3; ++i) {
            // Rows alternate by index: 0 and 2 get 0xF0FFF0, row 1 gets 0xFFFFFF. Each row keeps
            // its own colour, which is why the stripe test can delete a row.
            list.InsertItem(i, i == 1 ? L"Tom & Jerry" : L"Row", i % 2 ? 0xFFFFFF : 0xF0FFF0);
        }
    }
    Watcher parent{&log, "parent"};
    ListView list;
};

TEST_F(ListViewTest, EveryStateChangeIsToldTheProgramsOwnToo) {
    list.SetItemState(0, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
    // Putting row 2 on first takes selection and then focus off row 0, each as a change of its own
    // ("0:3>1", "0:1>0"). Only after that comes row 2's "2:0>3".
    list.SetItemState(2, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
    EXPECT_EQ(list.GetNextSelected(), 2);
    // Item -1 applies the state to every row. Only row 2 actually changes, so only "2:3>0" is
    // told.
    list.SetItemState(-1, 0, kRowSelected | kRowFocused);
    EXPECT_EQ(list.GetNextSelected(), -1);
    EXPECT_THAT(parent.changes, ElementsAre("0:0>3", "0:3>1", "0:1>0", "2:0>3", "2:3>0"));
    // The text comes back exactly as inserted, the ampersand included.
    EXPECT_EQ(list.GetItemText(1), L"Tom & Jerry");
}

TEST_F(ListViewTest, ClickChoosesARowAndBelowTheLastRowClearsTheSelection) {
    int h = list.RowHeight();
    // h + h / 2 is the middle of row 1, so the click selects and focuses that row.
    host.Click(parent, {50, h + h / 2});
    EXPECT_EQ(list.GetNextSelected(), 1);
    // 3 * h + 5 lies below the last of the three rows. That takes the selection away but leaves
    // row 1 focused, which is the "1:3>1" change.
    host.Click(parent, {50, 3 * h + 5});
    EXPECT_EQ(list.GetNextSelected(), -1);
    EXPECT_EQ(list.GetItemState(1), kRowFocused);
    // With nothing selected, Down puts the selection on row 0. Row 1 first loses its focus
    // ("1:1>0").
    host.Key(parent, kKeyDown);
    EXPECT_EQ(list.GetNextSelected(), 0);
    EXPECT_THAT(parent.changes, ElementsAre("1:0>3", "1:3>1", "1:1>0", "0:0>3"));
}

TEST_F(ListViewTest, StripesRunBelowTheLastRowAndTheSelectedRowIsGold) {
    list.SetItemState(1, kRowSelected, kRowSelected);
    // Row 1 was white and selected; row 2 was 0xF0FFF0. After the deletion they are rows 0 and 1.
    list.DeleteItem(0);  // rows keep their own colours when others go
    int h = list.RowHeight();
    struct Pixel {
        int x, y;
        COLORREF colour;
    };
    // Below the rows, bands alternate from band 0: even bands are 0xF0FFF0 and odd bands 0xFFFFFF.
    // So band 2 matches and band 3 does not, whatever the remaining rows' own colours are. x = 190
    // is inside the 200-wide list.
    const Pixel pixels[] = {
        {190, 1, 0x00D7FF},          // the selected row, now first
        {190, h + 1, 0xF0FFF0},      // the last row, inserted third
        {190, 2 * h + 1, 0xF0FFF0},  // the third band, below the rows
        {190, 3 * h + 1, 0xFFFFFF}, {190, 4 * h + 1, 0xF0FFF0},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(host.Pixel(parent, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

// The trailing flags on each item set its styles. The test below checks which of them took effect:
// 1045 starts a group, 8 is disabled, 1027 is read-only, 1025 is editable, and 1063 is not.
const DialogTemplate kControlsTemplate{
    .id = 950,
    .cx = 200,
    .cy = 150,
    .caption = true,
    .items =
        {
            {1086, ItemKind::GroupBox, L"Units", 5, 5, 100, 40, false},
            {1045, ItemKind::RadioButton, L"Inches", 10, 15, 60, 10, true, false, false, true},
            {1046, ItemKind::RadioButton, L"Millimeters", 10, 28, 60, 10, true},
            {8, ItemKind::PushButton, L"Move up", 110, 5, 50, 14, true, true, false, true},
            {1027, ItemKind::Edit, L"", 110, 25, 50, 14, true, false, true},
            {1065, ItemKind::ListBox, L"", 5, 50, 100, 40, true, false, false, false, true},
            {1025, ItemKind::DropDownCombo, L"", 110, 45, 50, 80, true, false, false, false, false,
             true},
            {1063, ItemKind::DropDownList, L"", 110, 65, 50, 80},
            {1089, ItemKind::Spin, L"", 165, 5, 10, 14},
            {1047, ItemKind::ListView, L"", 5, 95, 100, 50},
            {1070, ItemKind::Static, L"Name:", 110, 95, 50, 8, false},
            {1, ItemKind::PushButton, L"OK", 110, 130, 40, 14, true, false, false, true},
        },
};

class ItemsDialog : public Dialog {
  public:
    // `check` runs in `OnInitDialog`, once the template's items exist. It must end the dialog
    // itself, or `DoModal` would not return.
    explicit ItemsDialog(std::function<void(Dialog&)> check)
        : Dialog(kControlsTemplate, nullptr), check_(std::move(check)) {}
    bool OnInitDialog() override {
        check_(*this);
        return true;
    }

  private:
    std::function<void(Dialog&)> check_;
};

TEST_F(Controls, TemplateItemsBecomeStandardControlsWithTheirStyles) {
    // The flag proves the callback ran at all. Without it, the EXPECTs inside the callback could
    // silently never run.
    bool checked = false;
    ItemsDialog dialog([&](Dialog& d) {
        checked = true;
        EXPECT_NE(d.Item<GroupBox>(1086), nullptr);
        ASSERT_NE(d.Item<RadioButton>(1045), nullptr);
        EXPECT_TRUE(d.Item<RadioButton>(1045)->IsGroupStart());
        EXPECT_EQ(GetRadioGroupValue(*d.Item<RadioButton>(1045)), -1);
        EXPECT_EQ(RadioGroup(*d.Item<RadioButton>(1045)).size(), 2u);
        ASSERT_NE(d.Item<PushButton>(8), nullptr);
        EXPECT_FALSE(d.Item<PushButton>(8)->IsEnabled());
        EXPECT_EQ(d.Item<PushButton>(8)->Text(), L"Move up");
        ASSERT_NE(d.Item<EditControl>(1027), nullptr);
        EXPECT_TRUE(d.Item<EditControl>(1027)->IsReadOnly());
        EXPECT_NE(d.Item<ListBox>(1065), nullptr);
        ASSERT_NE(d.Item<ComboBox>(1025), nullptr);
        EXPECT_TRUE(d.Item<ComboBox>(1025)->IsEditable());
        ASSERT_NE(d.Item<ComboBox>(1063), nullptr);
        EXPECT_FALSE(d.Item<ComboBox>(1063)->IsEditable());
        EXPECT_NE(d.Item<SpinControl>(1089), nullptr);
        EXPECT_NE(d.Item<ListView>(1047), nullptr);
        EXPECT_NE(d.Item<StaticText>(1070), nullptr);
        // `Item<T>` returns null when the control with that id is of another type, here a static
        // text asked for as a list view.
        EXPECT_EQ(d.Item<ListView>(1070), nullptr);

        // A bound object takes the item's place and style.
        static PushButton own;
        EXPECT_TRUE(d.BindItem(own, 8));
        EXPECT_EQ(d.Item<PushButton>(8), &own);
        EXPECT_FALSE(own.IsEnabled());
        d.EndDialog(kIdCancel);
    });
    // `DoModal` returns the value given to `EndDialog` inside the callback.
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace platform
