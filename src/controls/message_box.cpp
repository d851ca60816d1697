/*
 * Builds the full-width message band from dialog template 130. SetTexts and SetType must come
 * before the dialog runs, because OnInitDialog reads the message, m_type and the captions. It
 * sizes the band, grows it for extra lines and places one centred button or two. OnEraseBackground
 * paints the logo, the title and each message line from the left edge that TextLeft gives.
 * OnCommand ends the dialog with the result of the clicked button.
 */
#include "controls/message_box.h"

#include <algorithm>
#include <string_view>

#include "config/language_table.h"
#include "controls/owner_drawn.h"
#include "controls/palette.h"
#include "controls/scale.h"
#include "platform/ui/host.h"

using platform::DeviceContext;
using platform::Rect;
using platform::Size;

const platform::DialogTemplate& MessageBoxTemplate() {
    // Items 1 and 2 are the ids that BindItem and OnCommand use.
    static const platform::DialogTemplate t{
        .id = 130,
        .cx = 526,
        .cy = 130,
        .caption = false,
        .onTop = true,
        .items = {{.id = 1, .caption = L"OK", .x = 136, .y = 82, .cx = 110, .cy = 24},
                  {.id = 2, .caption = L"Cancel", .x = 288, .y = 82, .cx = 110, .cy = 24}},
    };
    return t;
}

// The default captions come from language entries 1502 and 1503, and SetType may replace them.
CModernUIMessageBox::CModernUIMessageBox(platform::Window*)
    : Dialog(MessageBoxTemplate(), nullptr),
      m_button1Text(::GetText(1502)),
      m_button2Text(::GetText(1503)) {}

void CModernUIMessageBox::SetTexts(const wchar_t* title, const wchar_t* message) {
    m_title = title ? title : L"";
    m_message = message ? message : L"";
}

void CModernUIMessageBox::SetType(int type) {
    m_type = type;
    // Any type other than 0 and 4 keeps both default captions and the results 1 and 2.
    if (type == 4) {
        m_button1Text = ::GetText(1504);
        m_button2Text = ::GetText(1505);
        m_result1 = 6;
        m_result2 = 7;
    } else if (type == 0) {
        m_button1Text = ::GetText(1502);
        m_result1 = 1;
    }
}

bool CModernUIMessageBox::OnInitDialog() {
    Dialog::OnInitDialog();
    ReadImageResource(m_logo, L"IDP_PLAKATO_WHITE_MEDIUM", L"PNG", 4);

    // Each message line past the first makes the band taller by about one
    // line of the message font (a point is 4/3 pixels at 96 dots per inch,
    // a line half as high again), the buttons moving down with it.
    const std::wstring_view message = std::wstring_view(m_message).substr(
        0, m_message.ends_with(L'\n') ? m_message.size() - 1 : m_message.size());
    const int extraLines = static_cast<int>(std::count(message.begin(), message.end(), L'\n'));
    // With a font size of 120, each extra line adds 120 * 4 / 30 = 16 px, times 3 / 2, which is 24
    // px.
    const int extra = extraLines * ScaledFontSize(120) * 4 / 30 * 3 / 2;
    Size screen = platform::ScreenSize();
    int boxHeight = WindowRect().height() + extra;
    // The band spans the whole screen width and is centred vertically.
    Move(Rect::from_size(0, screen.height / 2 - boxHeight / 2, screen.width, boxHeight));
    BringToTop();

    BindItem(m_button1, 1);
    m_button1.SetText(m_button1Text);
    m_button1.Invalidate();
    // The first button starts with the focus.
    m_button1.SetFocus();
    BindItem(m_button2, 2);
    m_button2.SetText(m_button2Text);

    m_titleFont = platform::Font::FromPointSize(ScaledFontSize(220), L"Segoe UI Light");
    m_messageFont = platform::Font::FromPointSize(ScaledFontSize(120), L"Segoe UI");

    // The buttons keep their template size and move down by the same extra height as the band.
    const Rect r1 = m_button1.WindowRect().translated(0, extra);
    const Rect r2 = m_button2.WindowRect().translated(0, extra);
    // Type 0 shows a single centred button. Otherwise the two buttons sit 40 px either side of the
    // centre.
    if (m_type == 0) {
        m_button2.Show(false);
        m_button1.Move(
            Rect::from_size(screen.width / 2 - r1.width() / 2, r1.top, r1.width(), r1.height()));
    } else {
        m_button1.Move(
            Rect::from_size(screen.width / 2 - r1.width() - 40, r1.top, r1.width(), r1.height()));
        m_button2.Move(Rect::from_size(screen.width / 2 + 40, r2.top, r2.width(), r2.height()));
    }
    return false;
}

bool CModernUIMessageBox::OnEraseBackground(DeviceContext& target) {
    int w = WindowRect().width();
    int h = WindowRect().height();
    PaintDoubleBuffered(target, w, h, [&](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, w, h}, palette::kDarkBackground);
        if (ImageHasPixels(m_logo)) {
            PaintImageBlended(m_logo, dc, kLogoLeft, h / 2 - ImagePixelHeight(m_logo) / 2, -1, -1,
                              false);
        }
        dc.SetTextColor(0xFFFFFF);
        dc.SelectFont(m_titleFont);
        Size title = dc.GetTextExtent(m_title);
        int x = TextLeft(w, title.width);
        Rect titleRect{x, 20, x + title.width, 20 + title.height};
        dc.DrawText(m_title, titleRect, 0);

        // One line of the message under the other, each whole: a message
        // may name files on lines of their own.
        dc.SelectFont(m_messageFont);
        int top = 20 + title.height + 10;
        size_t start = 0;
        // An empty message draws nothing, and a trailing newline adds no line, as in OnInitDialog.
        // For "a\n" the second pass finds an empty line past the end and stops.
        while (start <= m_message.size()) {
            size_t end = m_message.find(L'\n', start);
            if (end == std::wstring::npos) {
                end = m_message.size();
            }
            const std::wstring line = m_message.substr(start, end - start);
            start = end + 1;
            if (line.empty() && start > m_message.size()) {
                break;
            }
            // An empty line inside the message is measured as a space, so it still moves the next
            // line down.
            Size extent = dc.GetTextExtent(line.empty() ? std::wstring(L" ") : line);
            Rect lineRect{x, top, x + extent.width, top + extent.height};
            dc.DrawText(line, lineRect, 0);
            top += extent.height;
        }
    });
    // Returning true marks the background as painted.
    return true;
}

int CModernUIMessageBox::TextLeft(int width, int titleWidth) const {
    // Centred on the screen, but never over the logo: on a narrow screen a
    // long title would put both lines across it.
    const int centred = width / 2 - titleWidth / 2;
    // The clear edge is 20 px past the logo's right side, or just 20 px when there is no logo.
    const int clear =
        ImageHasPixels(m_logo) ? kLogoLeft + ImagePixelWidth(m_logo) + kLogoLeft : kLogoLeft;
    return std::max(centred, clear);
}

void CModernUIMessageBox::OnCommand(int id, int code, platform::Window&) {
    // Only clicks end the dialog.
    if (code != platform::kClicked) {
        return;
    }
    if (id == 1) {
        EndDialog(m_result1);
    } else if (id == 2) {
        EndDialog(m_result2);
    }
}
