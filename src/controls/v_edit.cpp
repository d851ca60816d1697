#include "controls/v_edit.h"

#include <algorithm>

#include "controls/palette.h"
#include "platform/gfx/device_context.h"

using platform::DeviceContext;
using platform::Rect;

namespace {

int LineHeight(const platform::Font& font) {
    DeviceContext dc = DeviceContext::CreateMemory(1, 1);
    dc.SelectFont(font);
    Rect r{0, 0, 0, 0};
    dc.DrawText(L"Ky", r, platform::kTextCalcRect);
    return r.height();
}

}  // namespace

Rect CVEdit::CalcTextArea() {
    // From the window and the fixed border, never from the last result, so
    // that working it out again gives the same frame.
    int W = WindowRect().width();
    int H = WindowRect().height();
    int bx = kBorder;
    int by = kBorder;
    int th = LineHeight(GetFont());
    int ch = H - 2 * by;
    // A field lower than one line is not centred.
    int m = std::max(0, (ch - th) / 2);
    m_topMargin = {bx, by, W - bx, std::max(by, H - by - m - th)};
    m_bottomMargin = {bx, std::min(H - by, by + m + th), W - bx, H - by};
    int top = std::max(m, by);
    return {bx, top, W - bx, H - top};
}

void CVEdit::PaintFrame(DeviceContext& dc) {
    EditControl::PaintFrame(dc);
    COLORREF band = IsReadOnly() ? 0x8C8C8C : palette::kBrightText;
    dc.FillSolidRect(m_bottomMargin, band);
    dc.FillSolidRect(m_topMargin, band);
}
