/*
 * Builds the batch printing dialog's template once, in a function-local static filled by a lambda,
 * so each call returns the same object and later calls only read it. The items are the title and
 * close button, six paper slots in a row, a scroll bar under them, the two mode radio buttons with
 * the template list, and three tiles at the bottom right. All control ids come from batch_id.
 */
#include "app/dialogs/batch_printing_dialog_template.h"

const platform::DialogTemplate& BatchPrintingDialogTemplate() {
    using namespace batch_id;
    // C++ initializes this static only once, even when the first calls come from several threads
    // at the same time.
    static const platform::DialogTemplate t = [] {
        platform::DialogTemplate d{.id = 139, .cx = 541, .cy = 319, .title = L"Batch Printing"};
        d.items = {
            {.id = kTitle,
             .caption = L"Batch Printing: 5 images",
             .x = 19,
             .y = 8,
             .cx = 478,
             .cy = 24},
            {.id = kClose, .caption = L"", .x = 505, .y = 15, .cx = 18, .cy = 18},
        };
        // The six slots in a row, left to right.
        for (int i = 0; i < 6; ++i) {
            // Slot i lies 85 units right of slot i-1 (80 wide plus a 5-unit gap) and takes id 1030
            // + i. Slot 5 starts at 18 + 425 = 443 and ends at 523, the right edge shared by the
            // scroll bar (18 + 505), the close button (505 + 18) and the Print tile (463 + 60).
            // With tabStop off, Tab skips the slots.
            d.items.push_back({.id = kFirstPaper + i,
                               .caption = L"<<PAPER>>",
                               .x = 18 + 85 * i,
                               .y = 48,
                               .cx = 80,
                               .cy = 104,
                               .tabStop = false});
        }
        d.items.push_back(
            {.id = kScrollBar, .caption = L"", .x = 18, .y = 160, .cx = 505, .cy = 8});
        // groupStart here opens the group of the two mode radio buttons.
        d.items.push_back({.id = kAutodetect,
                           .caption = L"Autodetect format for each image",
                           .x = 18,
                           .y = 180,
                           .cx = 255,
                           .cy = 21,
                           .groupStart = true});
        d.items.push_back({.id = kFixedTemplate,
                           .caption = L"Use fixed template for all images:",
                           .x = 18,
                           .y = 203,
                           .cx = 255,
                           .cy = 21});
        // The group of the two radio buttons ends here.
        d.items.push_back({.id = kTemplateCombo,
                           .caption = L"Bluray",
                           .x = 18,
                           .y = 228,
                           .cx = 164,
                           .cy = 22,
                           .groupStart = true});
        d.items.push_back(
            {.id = kClearAll, .caption = L"Clear all", .x = 335, .y = 254, .cx = 60, .cy = 53});
        d.items.push_back(
            {.id = kAddImage, .caption = L"Add Image", .x = 399, .y = 254, .cx = 60, .cy = 53});
        d.items.push_back(
            {.id = kPrint, .caption = L"Print Batch", .x = 463, .y = 254, .cx = 60, .cy = 53});
        return d;
    }();
    return t;
}
