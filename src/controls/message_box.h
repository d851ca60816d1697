// The program's own message box: a dark band across the screen with the
// logo, a title line, a message line and one or two buttons.
#pragma once
#include <string>

#include "controls/modern_ui_button.h"
#include "platform/gfx/font.h"
#include "platform/image/kit.h"
#include "platform/ui/dialog.h"

class CModernUIMessageBox : public platform::Dialog {
  public:
    // The parent is not used: the box belongs to the program's main window.
    explicit CModernUIMessageBox(platform::Window* parent = nullptr);

    void SetTexts(const wchar_t* title, const wchar_t* message);
    // 0: "OK" (1); 4: "Yes"/"No" (6/7); others: keep the captions, two buttons.
    void SetType(int type);

    // The left edge of the title and the message in a box `width` wide.
    int TextLeft(int width, int titleWidth) const;
    static constexpr int kLogoLeft = 20;

    bool OnInitDialog() override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    void OnCommand(int id, int code, platform::Window& from) override;

    platform::Font m_titleFont;
    platform::Font m_messageFont;
    std::wstring m_title;
    std::wstring m_message;
    CxImage m_logo;
    CModernUIButton m_button1;
    CModernUIButton m_button2;
    std::wstring m_button1Text;
    std::wstring m_button2Text;
    int m_result1 = 1;
    int m_result2 = 2;
    int m_type = 0;
};

// Dialog template 130.
const platform::DialogTemplate& MessageBoxTemplate();
