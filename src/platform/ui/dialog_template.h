// Dialog templates as data: the size of a dialog and the place of each of
// its controls in dialog units, converted to pixels with the screen's dots
// per inch.
#pragma once
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

namespace platform {

enum class ItemKind {
    OwnerDrawnButton,  // drawn by the control object bound to it
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    DropDownList,   // a choice among the items only
    DropDownCombo,  // an edit field above the list
    ListBox,
    Spin,
    ListView,
    Static,
};

struct DialogItem {
    int id = 0;
    ItemKind kind = ItemKind::OwnerDrawnButton;
    std::wstring caption = {};
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    bool tabStop = true;
    bool disabled = false;    // starts disabled
    bool readOnly = false;    // an edit the user cannot type into
    bool groupStart = false;  // the first control of a group (radio buttons)
    bool notify = false;      // a list box that tells its parent of choices
    bool sorted = false;      // a combo box that keeps its items sorted
};

struct DialogTemplate {
    int id = 0;
    int cx = 0, cy = 0;  // dialog units
    bool caption = false;
    bool onTop = false;
    std::wstring title = {};
    std::vector<DialogItem> items = {};
    bool dropDown = false;  // a drop-down list (see TopLevelStyle)
};

// Base units are 6 x 13 pixels at 96 dots per inch; x = units * base width
// / 4, y = units * base height / 8, rounded to the nearest pixel.
int DialogUnitsToPixelsX(int units, int dpi);
int DialogUnitsToPixelsY(int units, int dpi);
Rect DialogUnitsToPixels(int x, int y, int cx, int cy, int dpi);

}  // namespace platform
