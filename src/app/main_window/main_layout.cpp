/*
 * Places the main window's tiles around the paper canvas using the metrics M, G, T, B and P: eight
 * in a block left of the canvas and three in a column right of it. Every y value is an offset from
 * the canvas's top edge.
 */
#include "app/main_window/main_layout.h"

#include "app/main_window/main_ids.h"

// The block uses three x columns: M, M+T+G and M+B+G. Print is the only B-by-B tile.
std::array<TilePlacement, 8> LeftTilePlacements(const MainLayoutMetrics& m, int top) {
    using platform::Rect;
    const int M = m.M, G = m.G, T = m.T, B = m.B;
    return {{
        {main_id::kSelectImage, 0x3E19AE, L"IDP_WIN8_PHOTOS", Rect::from_size(M, top, B, T)},
        {main_id::kAbout, 0xAB3351, L"IDP_PLAKATO_BLACK", Rect::from_size(M, top + T + G, T, T)},
        {main_id::kSecondImage, 0xC35A0A, L"IDP_WIN8_MULTI_IMAGES",
         Rect::from_size(M + T + G, top + T + G, T, T)},
        {main_id::kSettings, 0x3E19AE, L"IDP_WIN8_SETTINGS",
         Rect::from_size(M + T + G, top + B + G, T, T)},
        {main_id::kPrint, 0xEC7226, L"IDP_WIN8_PRINT", Rect::from_size(M + B + G, top, B, B)},
        {main_id::kEditTemplates, 0x008B00, L"IDP_WIN8_FORMATS",
         Rect::from_size(M, top + B + T + 2 * G, B, T)},
        {main_id::kPrintPreview, 0xAC00A5, L"IDP_WIN8_CAMERA",
         Rect::from_size(M + B + G, top + B + G, B, T)},
        {main_id::kBatchPrint, 0x2748D3, L"IDP_WIN8_COFFEE",
         Rect::from_size(M + B + G, top + B + T + 2 * G, B, T)},
    }};
}

// Example: M=10, B=100, G=5 and P=20 give 235. That is the Print tile's right edge, 10+100+5+100 =
// 215, plus P.
int PaperLeft(const MainLayoutMetrics& m) {
    return m.M + 2 * m.B + m.G + m.P;
}

// These rows match the left block: Rotate sits at top like Select Image, Paste at top+T+G like
// About, and Clear at top+B+G like Settings.
std::array<TilePlacement, 3> RightTilePlacements(const MainLayoutMetrics& m, int top, int r) {
    using platform::Rect;
    const int G = m.G, T = m.T, B = m.B;
    return {{
        {main_id::kRotate, 0x008B00, L"IDP_WIN8_ROTATE", Rect::from_size(r, top, T, T)},
        {main_id::kPaste, 0x2748D3, L"IDP_WIN8_CLIPBOARD", Rect::from_size(r, top + T + G, T, T)},
        {main_id::kClear, 0xAB3351, L"IDP_WIN8_RECYCLEBIN", Rect::from_size(r, top + B + G, T, T)},
    }};
}
