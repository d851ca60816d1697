/*
 * Builds the control for one dialog template item. The item's kind picks the class, and
 * kind-specific style flags are applied to that control. The group start and disabled state shared
 * by all controls are set afterwards.
 */
#include "platform/ui/item_controls.h"

#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/group_box.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/push_button.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_control.h"
#include "platform/ui/static_text.h"

namespace platform {

std::unique_ptr<Window> MakeItemControl(const DialogItem& item) {
    std::unique_ptr<Window> control;
    switch (item.kind) {
        // An owner-drawn button is a plain window with no drawing of its own.
        case ItemKind::OwnerDrawnButton:
            control = std::make_unique<Window>();
            break;
        case ItemKind::PushButton:
            control = std::make_unique<PushButton>();
            break;
        case ItemKind::CheckBox:
            control = std::make_unique<CheckBox>();
            break;
        case ItemKind::RadioButton:
            control = std::make_unique<RadioButton>();
            break;
        case ItemKind::GroupBox:
            control = std::make_unique<GroupBox>();
            break;
        case ItemKind::Edit: {
            auto edit = std::make_unique<EditControl>();
            // Edits take the item's read-only flag.
            edit->SetReadOnly(item.readOnly);
            control = std::move(edit);
            break;
        }
        case ItemKind::DropDownList:
        // Both drop-down kinds are combo boxes; only the combo kind is made editable, and both
        // keep the item's sorted flag.
        case ItemKind::DropDownCombo: {
            auto combo = std::make_unique<ComboBox>();
            combo->SetEditable(item.kind == ItemKind::DropDownCombo);
            combo->SetSorted(item.sorted);
            control = std::move(combo);
            break;
        }
        case ItemKind::ListBox: {
            auto list = std::make_unique<ListBox>();
            // The notify flag decides whether a user's choice in the list sends kSelChange to the
            // parent.
            list->SetNotify(item.notify);
            control = std::move(list);
            break;
        }
        case ItemKind::Spin:
            control = std::make_unique<SpinControl>();
            break;
        case ItemKind::ListView:
            control = std::make_unique<ListView>();
            break;
        case ItemKind::Static:
            control = std::make_unique<StaticText>();
            break;
    }
    // Enable(false) is called only for disabled items; other controls keep the enabled state they
    // were built with.
    control->SetGroupStart(item.groupStart);
    if (item.disabled) {
        control->Enable(false);
    }
    return control;
}

}  // namespace platform
