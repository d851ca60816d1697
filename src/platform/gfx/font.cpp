#include "platform/gfx/font.h"

#include <pango/pango.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/text/text_language.h"

namespace platform {
namespace {

std::atomic<int> screen_dpi{96};

struct FaceMapping {
    std::wstring_view windows_face;
    const char* family;
    int weight;
    // The stand-in's size against the face's: a wider stand-in is made
    // smaller, so that a text takes the room the windows were laid out for.
    double scale;
};

// The faces the program asks for, and what stands in for them here.
constexpr FaceMapping kFaces[] = {
    {L"Segoe UI", "Open Sans", PANGO_WEIGHT_NORMAL, 0.93},
    {L"Segoe UI Light", "Open Sans", PANGO_WEIGHT_LIGHT, 0.93},
    {L"MS Shell Dlg", "Liberation Sans", PANGO_WEIGHT_NORMAL, 1.0},
    {L"Courier New", "DejaVu Sans Mono", PANGO_WEIGHT_NORMAL, 0.75},
};

// The faces for the letters of a translation that the stand-ins lack. The
// windows were laid out for faces whose lines are no taller than Liberation
// Sans' (a label of the dialog font is 13 pixels high): fontconfig's own
// choices (Noto Sans CJK, DejaVu Sans, Noto Sans) have taller lines and
// would push the texts out of their controls, so each of these faces has
// lines no taller than the stand-ins'. Han characters are drawn as the
// language writes them, so Japanese and Chinese have faces of their own.
struct ScriptFace {
    std::string_view language;  // primary subtag of the text language
    const char* family;
};

constexpr ScriptFace kScriptFaces[] = {
    {"vi", "Arimo"},           // Liberation Sans' design, with the Vietnamese letters
    {"ja", "BIZ UDPGothic"},   // kana and kanji
    {"zh", "AR PL UMing CN"},  // simplified hanzi
    {"ar", "FreeSerif"},       // Arabic
};

const char* ScriptFaceFor(std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find('-'));
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const ScriptFace& s : kScriptFaces) {
        if (std::equal(primary.begin(), primary.end(), s.language.begin(), s.language.end(),
                       [&](char a, char b) { return lower(a) == lower(b); })) {
            return s.family;
        }
    }
    return nullptr;
}

}  // namespace

int ScreenDpi() {
    return screen_dpi.load(std::memory_order_relaxed);
}

void SetScreenDpi(int dpi) {
    screen_dpi.store(std::clamp(dpi, 24, 1200), std::memory_order_relaxed);
}

Font::Font() : Font(FromPointSize(80, L"MS Shell Dlg")) {}

Font::Font(std::string family, int weight, int pixel_height)
    : family_(std::move(family)), weight_(weight), pixel_height_(pixel_height) {}

std::vector<std::string> Font::families() const {
    std::vector<std::string> list{family_};
    if (const char* script = ScriptFaceFor(TextLanguage())) {
        list.emplace_back(script);
    }
    return list;
}

Font Font::FromPointSize(int tenths, std::wstring_view face) {
    return FromPointSize(tenths, face, ScreenDpi());
}

Font Font::FromPointSize(int tenths, std::wstring_view face, int dpi) {
    // Rounded like the point-font creation the sizes were chosen with.
    const double pixels = static_cast<double>(tenths) * dpi / 720.0;
    auto height = [pixels](double scale) {
        return static_cast<int>(std::clamp(std::round(pixels * scale), 1.0, 2000.0));
    };
    for (const FaceMapping& m : kFaces) {
        if (EqualsFoldAZ(face, m.windows_face)) {
            return Font(m.family, m.weight, height(m.scale));
        }
    }
    // Any other face is handed to fontconfig by its own name.
    return Font(ToUtf8(face), PANGO_WEIGHT_NORMAL, height(1.0));
}

}  // namespace platform
