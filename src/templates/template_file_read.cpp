// Reading the template definitions file.
#include <algorithm>
#include <cmath>
#include <optional>

#include "config/language_table.h"
#include "platform/text/fold.h"
#include "platform/text/numbers.h"
#include "templates/template_file.h"
#include "templates/template_keys.h"

namespace {

constexpr std::wstring_view kNumberChars = L"0123456789+-.";
constexpr std::wstring_view kSeparators = L"(), ";

bool Contains(std::wstring_view text, std::wstring_view word) {
    return text.find(word) != std::wstring_view::npos;
}

// Splits the text into lines at LF, without their CR and LF characters.
std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) {
            end = text.size();
        }
        std::wstring line(text.substr(start, end - start));
        std::erase(line, L'\r');
        lines.push_back(std::move(line));
        // A final LF ends the loop without an empty line: "a\r\nb\n" gives "a" and "b", and empty
        // text gives no lines at all.
        start = end + 1;
    }
    return lines;
}

// The text from the first marker up to the next section head (or the end).
// A template after the marker is read and written as a template, not carried
// along a second time.
std::wstring FindTrailer(std::wstring_view joined) {
    size_t begin = joined.find(kTrailerMarker);
    if (begin == std::wstring_view::npos) {
        return std::wstring();
    }
    // The trailer ends just before a CR LF that a '[' follows: in "// ******\r\nX=1\r\n[T]\r\n" it
    // stops after "X=1\r\n", and "[T]" is read as a template.
    size_t end = joined.find(L"\r\n", begin);
    while (end != std::wstring_view::npos) {
        size_t next = end + 2;
        if (next < joined.size() && joined[next] == L'[') {
            return std::wstring(joined.substr(begin, next - begin));
        }
        end = joined.find(L"\r\n", next);
    }
    return std::wstring(joined.substr(begin));
}

// Clamps to int and lifts anything below -1 to -1, the value the writer treats as unset and leaves
// out of the file.
int ToIntAtLeastMinusOne(double value) {
    return std::max(platform::ClampToInt(value), -1);
}

class TemplateReader {
  public:
    // The list is held by reference and must outlive the reader. Lines go in file order through
    // Line, and Finish must follow the last one, or the last template is never added.
    explicit TemplateReader(CTemplateList& list) : list_(list) {}

    void Line(const std::wstring& line) {
        switch (ClassifyTemplateLine(line)) {
            case TemplateLine::Comment:
            case TemplateLine::Other:
                return;
            case TemplateLine::SectionHead:
                Finish();
                current_ = CoverTemplate{};
                inTemplate_ = true;
                // Drops the first and last character, so "[Plain CD]" gives "Plain CD"; a lone "["
                // gives an empty name.
                current_.Name = line.size() >= 2 ? line.substr(1, line.size() - 2) : L"";
                return;
            case TemplateLine::KeyLine:
                KeyLine(line);
                return;
        }
    }

    // A template reaches the list only here, when the next section head or the end of the text
    // closes it.
    void Finish() {
        if (inTemplate_) {
            list_.m_templates.push_back(std::move(current_));
            current_ = CoverTemplate{};
            inTemplate_ = false;
        }
    }

  private:
    void KeyLine(const std::wstring& line) {
        size_t eq = line.find(L'=');
        // The key is the text before "=" and the value keeps the "=" itself; only key lines come
        // here, so there is always one.
        std::wstring key = platform::FoldAZ(std::wstring_view(line).substr(0, eq));
        std::wstring_view value = std::wstring_view(line).substr(eq);
        std::wstring lowered = platform::FoldAZ(value);
        std::optional<TemplateKey> which = FindTemplateKey(key);
        if (!which) {
            return;
        }
        // Any key holding "inches", such as "SIZE_INCHES", has its numbers read as inches and
        // multiplied by 25.4.
        inches_ = Contains(key, L"inches");
        value_ = lowered;

        // The offsets belong to the list, so they are taken even before the first section head;
        // every other key there is dropped.
        if (*which == TemplateKey::CalibrateX) {
            list_.m_calibrateX = Number(1);
            return;
        }
        if (*which == TemplateKey::CalibrateY) {
            list_.m_calibrateY = Number(1);
            return;
        }
        if (!inTemplate_) {
            return;
        }
        CoverTemplate& t = current_;
        switch (*which) {
            case TemplateKey::PaperSource:
                t.PaperSource = ToIntAtLeastMinusOne(Number(1));
                break;
            case TemplateKey::PrintQuality:
                t.PrintQuality = platform::ClampToInt(Number(1));
                break;
            case TemplateKey::MediaType:
                t.MediaType = ToIntAtLeastMinusOne(Number(1));
                break;
            case TemplateKey::AutoDetect:
                t.AutoDetect = Contains(lowered, L"yes") ? 1 : 0;
                break;
            case TemplateKey::HoleSize:
                t.HoleSize = Number(1);
                break;
            case TemplateKey::TranslationId:
                // Relies on the section head having set Name already, since that name becomes the
                // id's default text.
                t.TranslationId = Id();
                // The name in the file is the English text of its id.
                LanguageTable.SetDefaultText(t.TranslationId, t.Name);
                break;
            case TemplateKey::InternalId:
                t.InternalId = Id();
                break;
            case TemplateKey::Size:
                t.Width = Number(1);
                t.Height = Number(2);
                break;
            case TemplateKey::Position:
                // AUTO sets both coordinates to COORD_AUTO; otherwise two numbers are read, 0 for
                // any that is missing.
                if (Contains(lowered, L"auto")) {
                    t.X = t.Y = COORD_AUTO;
                } else {
                    t.X = Number(1);
                    t.Y = Number(2);
                }
                break;
            case TemplateKey::Line:
                t.Lines.push_back(Shape(true));
                break;
            case TemplateKey::Rect:
                t.Rects.push_back(Shape(false));
                break;
            // These three look for "YES" exactly as written.
            case TemplateKey::Tray:
                t.Tray = Contains(value, L"YES") ? 1 : 0;
                break;
            case TemplateKey::Label:
                t.Label = Contains(value, L"YES") ? 1 : 0;
                break;
            case TemplateKey::SpineTransformation:
                t.SpineTransformation = Contains(value, L"YES") ? 1 : 0;
                break;
            case TemplateKey::OriginalSpine:
                t.OriginalSpine = Number(1);
                break;
            case TemplateKey::TargetSpine:
                t.TargetSpine = Number(1);
                break;
            // Already handled above; listed so that the switch names every key.
            case TemplateKey::CalibrateX:
            case TemplateKey::CalibrateY:
                break;
        }
    }

    // 0 when the value holds no k-th number; the false from ParseTemplateNumber is not passed on.
    double Number(int k) const {
        double result = 0;
        ParseTemplateNumber(value_, k, result, inches_);
        return result;
    }

    // The two ids are never inches, and -1 when the line holds no number.
    int Id() const {
        double result = 0;
        if (!ParseTemplateNumber(value_, 1, result, false)) {
            return -1;
        }
        return platform::ClampToInt(result);
    }

    // For a LINE an edge word, looked for in the order left, right, top, bottom, sets X1 to its
    // code and leaves the other corners as a default TemplateShape has them; otherwise, and for
    // every RECT, four numbers are read in order.
    TemplateShape Shape(bool isLine) const {
        TemplateShape shape;
        std::optional<double> edge;
        if (isLine) {
            if (Contains(value_, L"left")) {
                edge = COORD_LEFT;
            } else if (Contains(value_, L"right")) {
                edge = COORD_RIGHT;
            } else if (Contains(value_, L"top")) {
                edge = COORD_TOP;
            } else if (Contains(value_, L"bottom")) {
                edge = COORD_BOTTOM;
            }
        }
        if (edge) {
            shape.X1 = *edge;
        } else {
            shape.X1 = Number(1);
            shape.Y1 = Number(2);
            shape.X2 = Number(3);
            shape.Y2 = Number(4);
        }
        // Any "solid" in the value makes the shape solid, else it is dashed.
        shape.Solid = Contains(value_, L"solid") ? 1 : 0;
        return shape;
    }

    CTemplateList& list_;
    // A plain member and a flag rather than an optional: gcc 12 warns
    // falsely about the optional's vectors in release builds.
    CoverTemplate current_;
    bool inTemplate_ = false;  // a section head was read
    std::wstring value_;       // the key line's value, A-Z lowered
    bool inches_ = false;
};

}  // namespace

bool ParseTemplateNumber(std::wstring_view value, int k, double& result, bool inches) {
    result = 0;
    std::wstring w = platform::FoldAZ(value);
    size_t s = 0;
    // Each round drops the previous separator, skips to the next number character and finds the
    // separator after it. Example: "= 120, 118.5" with k 2: round one leaves "120, 118.5" with s
    // 3, round two drops ", " to reach "118.5", read as 118.5.
    for (int i = 0; i < k; ++i) {
        w.erase(0, s);
        size_t p = w.find_first_of(kNumberChars);
        // Fewer than k numbers: "= 5, x" with k 2 stops on ", x", which holds no keyword or digit,
        // so the result is 0 and false.
        if (p == std::wstring::npos) {
            break;
        }
        w.erase(0, p);
        s = w.find_first_of(kSeparators);
        if (s == std::wstring::npos) {
            s = 0;  // no separator: every later number is this one again
        }
    }

    static constexpr struct {
        std::wstring_view word;
        double code;
    } kKeywords[] = {{L"top", COORD_TOP},       {L"left", COORD_LEFT}, {L"right", COORD_RIGHT},
                     {L"bottom", COORD_BOTTOM}, {L"min", COORD_MIN},   {L"max", COORD_MAX}};
    // Keywords are looked for in all the text left from the k-th number on, before any digit is
    // read, so "= top" gives COORD_TOP.
    for (const auto& keyword : kKeywords) {
        if (Contains(w, keyword.word)) {
            result = keyword.code;
            return true;
        }
    }

    size_t p = w.find_first_of(kNumberChars);
    if (p == std::wstring::npos) {
        return false;
    }
    double number = platform::ParseLeadingDouble(std::wstring_view(w).substr(p));
    // Example: 4.75 inches becomes 120.65 mm before the clamp.
    if (inches) {
        number *= 25.4;
    }
    result = ClampTemplateNumber(number);
    return true;
}

void ReadTemplateText(std::wstring_view text, CTemplateList& list) {
    std::vector<std::wstring> lines = SplitLines(text);
    // Lines are joined again with CR LF, so the kept trailer has CR LF ends whatever the file
    // used.
    std::wstring joined;
    for (const std::wstring& line : lines) {
        joined += line;
        joined += L"\r\n";
    }
    list.m_trailer = FindTrailer(joined);

    // The trailer's lines go through the reader too, so calibration offsets it holds are set on
    // the list.
    TemplateReader reader(list);
    for (const std::wstring& line : lines) {
        reader.Line(line);
    }
    reader.Finish();
}
