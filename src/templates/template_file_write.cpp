// Writing the template definitions file.
#include <cmath>

#include "platform/text/fold.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "templates/template_file.h"
#include "templates/template_keys.h"
#include "templates/template_text.h"

namespace {

// One decimal, and none for a whole number ("120", "118.5").
std::wstring Number(double value) {
    std::wstring text = platform::FormatFixed(value, 1);
    if (text.ends_with(L".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

const wchar_t* SolidText(int solid) {
    return solid ? L"SOLID" : L"DASHED";
}

// A name is one section head: a line break or the trailer marker in it would
// turn the rest of the name into lines of their own on the next read, and
// NUL or Ctrl+Z would end the reading there.
std::wstring CleanName(std::wstring name) {
    for (wchar_t& c : name) {
        if (c == L'\r' || c == L'\n' || c == L'\0' || c == L'\x1A') {
            c = L' ';
        }
    }
    for (size_t at = name.find(kTrailerMarker); at != std::wstring::npos;
         at = name.find(kTrailerMarker)) {
        name.erase(at, 1);
    }
    return name;
}

// True when a line of the trailer sets this offset; the trailer is read after
// everything written before it, so its line is the one that counts.
bool TrailerSets(std::wstring_view trailer, TemplateKey which) {
    size_t start = 0;
    while (start < trailer.size()) {
        size_t end = trailer.find(L"\r\n", start);
        if (end == std::wstring_view::npos) {
            end = trailer.size();
        }
        std::wstring_view line = trailer.substr(start, end - start);
        if (ClassifyTemplateLine(line) == TemplateLine::KeyLine &&
            FindTemplateKey(platform::FoldAZ(line.substr(0, line.find(L'=')))) == which) {
            return true;
        }
        start = end + 2;
    }
    return false;
}

void AppendLine(std::wstring& text, std::wstring_view line) {
    text += line;
    text += L"\r\n";
}

void AppendTemplate(std::wstring& text, const CoverTemplate& t) {
    AppendLine(text, L";" + std::wstring(77, L'-'));
    AppendLine(text, L"[" + CleanName(t.Name) + L"]");
    AppendLine(text, L"SIZE       = " + Number(t.Width) + L", " + Number(t.Height));
    AppendLine(text, L"POSITION   = " + (t.X == COORD_AUTO ? std::wstring(L"AUTO")
                                                           : Number(t.X) + L", " + Number(t.Y)));
    if (t.Tray) {
        AppendLine(text, L"TRAY = YES");
    }
    if (t.Label) {
        AppendLine(text, L"LABEL= YES");
        AppendLine(text, L"HOLESIZE   = " + Number(t.HoleSize));
    }
    if (t.SpineTransformation) {
        AppendLine(text, L"SPINE_TRANSFORMATION = YES");
        AppendLine(text, L"ORIGINAL_SPINE   = " + Number(t.OriginalSpine));
        AppendLine(text, L"TARGET_SPINE   = " + Number(t.TargetSpine));
    }
    AppendLine(text, t.AutoDetect ? L"AUTODETECT = YES" : L"AUTODETECT = NO");
    if (t.PaperSource != -1) {
        AppendLine(text, platform::Format(L"PAPERSOURCE = %d", t.PaperSource));
    }
    if (t.MediaType != -1) {
        AppendLine(text, platform::Format(L"%11s = %d", L"MEDIATYPE", t.MediaType));
    }
    if (t.PrintQuality != 0) {
        AppendLine(text, platform::Format(L"%11s = %d", L"PRINTQUALITY", t.PrintQuality));
    }
    if (t.TranslationId != -1) {
        AppendLine(text, platform::Format(L"TRANSLATION_ID = %d", t.TranslationId));
    }
    for (const TemplateShape& line : t.Lines) {
        // The file takes the whole part of X1 as the edge code.
        const wchar_t* edge = EdgeCodeName(std::trunc(line.X1));
        std::wstring where = edge ? std::wstring(edge)
                                  : L"(" + Number(line.X1) + L", " + Number(line.Y1) + L")(" +
                                        Number(line.X2) + L", " + Number(line.Y2) + L")";
        AppendLine(text, L"LINE       = " + where + L", " + SolidText(line.Solid));
    }
    for (const TemplateShape& rect : t.Rects) {
        AppendLine(text, L"RECT       = " + Number(rect.X1) + L", " + Number(rect.Y1) + L", " +
                             Number(rect.X2) + L", " + Number(rect.Y2) + L", " +
                             SolidText(rect.Solid));
    }
}

}  // namespace

std::wstring TemplateFileText(const CTemplateList& list) {
    std::wstring text;
    // Offsets that the kept trailer does not carry are written ahead of the
    // templates, so that they survive the save.
    if (list.m_calibrateX != 0 && !TrailerSets(list.m_trailer, TemplateKey::CalibrateX)) {
        AppendLine(text, L"CALIBRATEX = " + Number(list.m_calibrateX));
    }
    if (list.m_calibrateY != 0 && !TrailerSets(list.m_trailer, TemplateKey::CalibrateY)) {
        AppendLine(text, L"CALIBRATEY = " + Number(list.m_calibrateY));
    }
    for (const CoverTemplate& t : list.m_templates) {
        AppendTemplate(text, t);
    }
    text += L"\r\n";
    text += list.m_trailer;
    return text;
}
