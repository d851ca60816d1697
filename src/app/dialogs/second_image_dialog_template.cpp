/*
 * The layout of the second image dialog, template 12435: a 541 by 319 frame with no system
 * caption. The paper canvas sits in the middle, with the rotate, clipboard and clear tiles to its
 * right. The select and print tiles, the check box and the two partial-name edits with their
 * labels fill the left column, and the status line runs along the bottom. Every item carries an id
 * from second_id, and the dialog reaches its controls by those ids.
 */
#include "app/dialogs/second_image_dialog_template.h"

const platform::DialogTemplate& SecondImageDialogTemplate() {
    using platform::ItemKind;
    using namespace second_id;
    // A function-local static, built on the first call; every later caller gets a reference to the
    // same template.
    static const platform::DialogTemplate t{
        .id = 12435,
        .cx = 541,
        .cy = 319,
        .caption = false,
        .title = L"Second Image",
        .items =
            {
                {.id = kPaper, .caption = L"<<PAPER>>", .x = 289, .y = 48, .cx = 151, .cy = 199},
                {.id = kClose, .caption = L"", .x = 505, .y = 15, .cx = 19, .cy = 19},
                {.id = kSelectImage,
                 .caption = L"Select 2nd Image",
                 .x = 18,
                 .y = 48,
                 .cx = 122,
                 .cy = 53},
                {.id = kStatus,
                 .caption = L"No Image selected",
                 .x = 18,
                 .y = 280,
                 .cx = 510,
                 .cy = 24},
                {.id = kTitle, .caption = L"Second Image", .x = 19, .y = 8, .cx = 481, .cy = 24},
                {.id = kRotate, .caption = L"Rotate", .x = 466, .y = 48, .cx = 60, .cy = 53},
                {.id = kPaste, .caption = L"Clipboard", .x = 466, .y = 103, .cx = 60, .cy = 53},
                {.id = kFormatCombo, .caption = L"Bluray", .x = 285, .y = 251, .cx = 164, .cy = 22},
                {.id = kPrint, .caption = L"Print", .x = 142, .y = 48, .cx = 121, .cy = 53},
                {.id = kClear, .caption = L"Clear", .x = 466, .y = 156, .cx = 60, .cy = 53},
                {.id = kMatch1Label,
                 .caption = L"Main cover partial file name:",
                 .x = 18,
                 .y = 162,
                 .cx = 235,
                 .cy = 18},
                {.id = kMatch1Edit, .kind = ItemKind::Edit, .x = 20, .y = 183, .cx = 231, .cy = 20},
                {.id = kMatch2Label,
                 .caption = L"Secondary cover partial file name:",
                 .x = 18,
                 .y = 211,
                 .cx = 235,
                 .cy = 18},
                {.id = kMatch2Edit, .kind = ItemKind::Edit, .x = 20, .y = 232, .cx = 231, .cy = 20},
                {.id = kFindMatching,
                 .caption = L"Find matching covers.",
                 .x = 18,
                 .y = 120,
                 .cx = 255,
                 .cy = 36},
            },
    };
    return t;
}
