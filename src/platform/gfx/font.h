// Fonts are made from a size in tenths of a point and a face name, as the
// drawing code asks for them. The Windows face names it uses are mapped once,
// here, to the faces installed with the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Dots per inch used to turn points into pixels on the screen. The UI host
// sets it from the display at start-up; tests fix it. 96 until set.
int ScreenDpi();
void SetScreenDpi(int dpi);

class Font {
  public:
    // The dialog font: "MS Shell Dlg" 8 points at the screen's dots per inch.
    Font();

    // `tenths` of a point at `dpi` (the screen's when not given): the em
    // height in pixels is tenths x dpi / 720, rounded, at least 1.
    static Font FromPointSize(int tenths, std::wstring_view face);
    static Font FromPointSize(int tenths, std::wstring_view face, int dpi);

    // Installed family and weight (Pango's scale: 400 regular, 300 light).
    const std::string& family() const { return family_; }
    int weight() const { return weight_; }
    int pixel_height() const { return pixel_height_; }

    // The faces a text in this font is drawn with, in order: the family,
    // then the face for the script of the text language (TextLanguage())
    // that the family lacks, if that language has one. Fontconfig's own
    // fall-back follows for anything else.
    std::vector<std::string> families() const;

    friend bool operator==(const Font&, const Font&) = default;

  private:
    Font(std::string family, int weight, int pixel_height);

    std::string family_;
    int weight_ = 400;
    int pixel_height_ = 11;
};

}  // namespace platform
