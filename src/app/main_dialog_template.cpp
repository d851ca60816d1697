/*
 * Describes the main window as a template: its id, its size, no caption bar, its title, and one
 * item per control with its id, starting caption and rectangle. OnInitDialog later moves the
 * tiles, the paper, the combo box and the status line to places computed from the layout metrics.
 * Items 1015 and 1017 carry placeholder captions, and item 1, the power tile, has an empty one.
 */
#include "app/main_dialog_template.h"

const platform::DialogTemplate& MainDialogTemplate() {
    using platform::ItemKind;
    // Static, so the template is built once, on the first call, and the returned reference stays
    // valid for the whole run.
    static const platform::DialogTemplate t{
        .id = 102,
        .cx = 541,
        .cy = 319,
        .caption = false,
        .title = L"Plakato",
        .items =
            {
                {.id = 1001,
                 .caption = L"Plakato - Covers for every case",
                 .x = 19,
                 .y = 9,
                 .cx = 464,
                 .cy = 24},
                {.id = 1, .caption = L"", .x = 499, .y = 10, .cx = 29, .cy = 27},
                {.id = 1010, .caption = L"Select Image", .x = 18, .y = 48, .cx = 122, .cy = 53},
                {.id = 1014, .caption = L"About", .x = 18, .y = 102, .cx = 60, .cy = 53},
                {.id = 1018, .caption = L"2nd Image", .x = 80, .y = 102, .cx = 60, .cy = 53},
                {.id = 1013, .caption = L"Settings", .x = 79, .y = 156, .cx = 60, .cy = 53},
                {.id = 1011, .caption = L"Edit Templates", .x = 18, .y = 210, .cx = 121, .cy = 53},
                {.id = 1012, .caption = L"Print", .x = 142, .y = 48, .cx = 121, .cy = 107},
                {.id = 1009, .caption = L"Print Preview", .x = 142, .y = 156, .cx = 122, .cy = 53},
                {.id = 1008, .caption = L"Batch Print", .x = 142, .y = 210, .cx = 122, .cy = 53},
                {.id = 1015, .caption = L"<<PAPER>>", .x = 289, .y = 48, .cx = 151, .cy = 199},
                {.id = 1017, .caption = L"<< COMBOBOX >>", .x = 287, .y = 251, .cx = 164, .cy = 22},
                {.id = 1007, .caption = L"Rotate", .x = 466, .y = 48, .cx = 60, .cy = 53},
                {.id = 1016, .caption = L"Paste", .x = 466, .y = 103, .cx = 60, .cy = 53},
                {.id = 1027, .caption = L"Clear", .x = 466, .y = 156, .cx = 60, .cy = 53},
                {.id = 1000,
                 .caption = L"No Image selected",
                 .x = 12,
                 .y = 280,
                 .cx = 516,
                 .cy = 24},
            },
    };
    // Callers get the same object on every call.
    return t;
}
