/*
 * Computes where the main window's tiles and paper go from the scaled metrics. A block of eight
 * tiles sits on the left and a column of three on the right. Large edges (B) and small edges (T)
 * fit together because 2T + G = B at base scale (87 + 87 + 5 = 179).
 */
#include "app/main_layout.h"

MainLayoutMetrics ComputeMainLayoutMetrics(double layoutScale) {
    auto scaled = [layoutScale](int base) { return static_cast<int>(base * layoutScale); };
    return {scaled(28), scaled(5), scaled(87), scaled(179), scaled(40)};
}

std::array<TilePlacement, 8> LeftTilePlacements(const MainLayoutMetrics& m, int top) {
    using platform::Rect;
    const int M = m.M, G = m.G, T = m.T, B = m.B;
    // The eight rows lie at top, top+T+G, top+B+G and top+B+T+2G, which at base scale is 0, 92,
    // 184 and 276.
    return {{
        {1010, 0x3E19AE, L"IDP_WIN8_PHOTOS", Rect::from_size(M, top, B, T)},
        {1014, 0xAB3351, L"IDP_PLAKATO_BLACK", Rect::from_size(M, top + T + G, T, T)},
        {1018, 0xC35A0A, L"IDP_WIN8_MULTI_IMAGES", Rect::from_size(M + T + G, top + T + G, T, T)},
        {1013, 0x3E19AE, L"IDP_WIN8_SETTINGS", Rect::from_size(M + T + G, top + B + G, T, T)},
        {1012, 0xEC7226, L"IDP_WIN8_PRINT", Rect::from_size(M + B + G, top, B, B)},
        {1011, 0x008B00, L"IDP_WIN8_FORMATS", Rect::from_size(M, top + B + T + 2 * G, B, T)},
        {1009, 0xAC00A5, L"IDP_WIN8_CAMERA", Rect::from_size(M + B + G, top + B + G, B, T)},
        {1008, 0x2748D3, L"IDP_WIN8_COFFEE", Rect::from_size(M + B + G, top + B + T + 2 * G, B, T)},
    }};
}

int PaperLeft(const MainLayoutMetrics& m) {
    // The paper starts P after the left block. At scale 1 this is 28 + 2*179 + 5 + 40 = 431.
    return m.M + 2 * m.B + m.G + m.P;
}

// r is the right column's x, one paper gap past the paper's right edge. The three tiles share the
// left block's first three row offsets.
std::array<TilePlacement, 3> RightTilePlacements(const MainLayoutMetrics& m, int top, int r) {
    using platform::Rect;
    const int G = m.G, T = m.T, B = m.B;
    return {{
        {1007, 0x008B00, L"IDP_WIN8_ROTATE", Rect::from_size(r, top, T, T)},
        {1016, 0x2748D3, L"IDP_WIN8_CLIPBOARD", Rect::from_size(r, top + T + G, T, T)},
        {1027, 0xAB3351, L"IDP_WIN8_RECYCLEBIN", Rect::from_size(r, top + B + G, T, T)},
    }};
}
