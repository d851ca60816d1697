// The keyboard in the line dialog: Tab reaches each radio group once, at its
// checked button (the first when none is), and the arrow keys move the check
// inside the group, as a click would.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/template_editor/edit_line_dialog.h"
#include "format_edit_fixture.h"
#include "platform/ui/input.h"

namespace format_edit_testing {
namespace {

using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyTab;
using platform::kKeyUp;
using platform::kModShift;

constexpr unsigned kShiftTab = 1u << 31;  // Tab with Shift, in the key lists below

struct Step {
    unsigned key;
    int focused;      // the control with the focus afterwards
    int typeChecked;  // the line type's checked button afterwards, 0: none
    int styleChecked;
};

int Checked(platform::Dialog& d, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (d.Item<platform::RadioButton>(id)->IsChecked()) {
            return id;
        }
    }
    return 0;
}

class GuideDialogKeys : public FormatEditTest {
  protected:
    // Runs the line dialog for a line starting at `x1` (solid or not),
    // with the focus on Cancel, and presses each step's key.
    void Press(double x1, bool solid, const std::vector<Step>& steps) {
        CEditLineDialog line;
        line.m_x1 = x1;
        line.m_solid = solid;
        host_->ScriptModal([&](platform::Window&) {
            line.Child(platform::kIdCancel)->SetFocus();
            for (const Step& s : steps) {
                if (s.key == kShiftTab) {
                    host_->Key(line, kKeyTab, kModShift);
                } else {
                    host_->Key(line, s.key);
                }
                platform::Window* focus = platform::Window::FocusHolder();
                EXPECT_EQ(focus ? focus->Id() : -1, s.focused) << "key " << s.key;
                EXPECT_EQ(Checked(line, {1014, 1030, 1031, 1032, 1033}), s.typeChecked);
                EXPECT_EQ(Checked(line, {1102, 1103}), s.styleChecked);
            }
            line.OnOK();
        });
        EXPECT_EQ(line.DoModal(), platform::kIdOk);
        result_ = line.m_preview;
    }

    std::wstring result_;
};

TEST_F(GuideDialogKeys, TabEntersEachGroupOnceAtItsCheckedButton) {
    // A line at the top edge: the position edits are disabled.
    Press(COORD_TOP, true,
          {
              {kKeyTab, 1031, 1031, 1102},
              {kKeyTab, 1102, 1031, 1102},
              {kKeyTab, 1027, 1031, 1102},
              {kKeyTab, platform::kIdOk, 1031, 1102},
              {kKeyTab, platform::kIdCancel, 1031, 1102},
              {kKeyTab, 1031, 1031, 1102},
              {kShiftTab, platform::kIdCancel, 1031, 1102},
              {kShiftTab, platform::kIdOk, 1031, 1102},
              {kShiftTab, 1027, 1031, 1102},
              {kShiftTab, 1102, 1031, 1102},
              {kShiftTab, 1031, 1031, 1102},
          });
    EXPECT_EQ(result_, L"LINE = TOP, SOLID");
}

TEST_F(GuideDialogKeys, TabEntersAGroupWithoutCheckAtItsFirstButton) {
    // An automatic start: no line type is checked.
    Press(COORD_AUTO, false,
          {
              {kKeyTab, 1014, 0, 1103},
              {kKeyTab, 1103, 0, 1103},
              {kShiftTab, 1014, 0, 1103},
              {kShiftTab, platform::kIdCancel, 0, 1103},
          });
}

TEST_F(GuideDialogKeys, ArrowsMoveTheCheckRoundTheGroup) {
    Press(COORD_TOP, true,
          {
              {kKeyTab, 1031, 1031, 1102},
              {kKeyDown, 1032, 1032, 1102},
              {kKeyRight, 1033, 1033, 1102},
              {kKeyDown, 1014, 1014, 1102},  // round the end
              {kKeyUp, 1033, 1033, 1102},
              {kKeyLeft, 1032, 1032, 1102},
              {kKeyDown, 1033, 1033, 1102},
              // Custom enables the position edits, each a stop of its own.
              {kKeyTab, 1106, 1033, 1102},
              {kKeyTab, 1045, 1033, 1102},
              {kKeyTab, 1046, 1033, 1102},
              {kKeyTab, 1047, 1033, 1102},
              {kKeyTab, 1102, 1033, 1102},
              {kKeyRight, 1103, 1033, 1103},
              {kKeyRight, 1102, 1033, 1102},
              {kKeyLeft, 1103, 1033, 1103},
              {kShiftTab, 1047, 1033, 1103},
          });
    // Each move told the dialog, as a click does: the preview follows.
    EXPECT_EQ(result_, L"LINE = (0.0, 0.0)(0.0, 0.0), DASHED");
}

}  // namespace
}  // namespace format_edit_testing
