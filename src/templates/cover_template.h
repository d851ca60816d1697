// Cover templates: where a cover goes on the sheet, how large it is, its cut
// and fold guides and the printer settings it needs. Lengths are millimetres.
#pragma once

#include <string>
#include <vector>

// Codes that stand in a coordinate instead of a length.
constexpr double COORD_AUTO = 5000;    // X (and Y) of an automatically placed cover
constexpr double COORD_LEFT = 5001;    // X1 of an edge guide along the cover's left edge
constexpr double COORD_RIGHT = 5002;   // ... right edge
constexpr double COORD_TOP = 5003;     // ... top edge
constexpr double COORD_BOTTOM = 5004;  // ... bottom edge
constexpr double COORD_MIN = 5005;     // the file's keyword MIN
constexpr double COORD_MAX = 5006;     // the file's keyword MAX

// No sheet is a kilometre wide: every length of a template, read from a file
// or typed by the user, is kept within this bound (millimetres), so that every
// product of lengths and resolutions stays finite further on.
constexpr double kTemplateNumberLimit = 1e6;
double ClampTemplateNumber(double value);

// One guide. A LINE runs from (X1, Y1) to (X2, Y2), or along an edge when X1
// holds an edge code; a RECT is X1, Y1 with width X2 and height Y2. Both are
// measured from the cover's top-left corner.
struct TemplateShape {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    int Solid = 0;  // 1 solid, 0 dashed

    friend bool operator==(const TemplateShape&, const TemplateShape&) = default;
};

struct CoverTemplate {
    std::wstring Name;
    double X = COORD_AUTO;  // negative: from the sheet's right edge
    double Y = -1;          // negative: from the sheet's bottom edge
    double Width = 100;     // also when a file gives no SIZE
    double Height = 100;
    double OriginalSpine = 14;
    double TargetSpine = 7;
    int SpineTransformation = 0;
    int Label = 0;
    int Tray = 0;
    int AutoDetect = 0;
    double HoleSize = 0;
    std::vector<TemplateShape> Lines;
    std::vector<TemplateShape> Rects;
    int PaperSource = -1;  // -1 keeps the printer's own
    int MediaType = -1;    // -1 keeps the printer's own
    int PrintQuality = 0;  // 0 keeps the printer's own
    int TranslationId = -1;
    int InternalId = -1;

    friend bool operator==(const CoverTemplate&, const CoverTemplate&) = default;
};

class CTemplateList {
  public:
    std::vector<CoverTemplate> m_templates;
    std::vector<CoverTemplate> m_backup;  // the template editor's copy for Cancel
    double m_calibrateX = 0;
    double m_calibrateY = 0;
    std::wstring m_trailer;  // kept from the file's "// ******" marker on
};

extern CTemplateList TemplateList;

// Removes the template at `index` of `array` (m_templates when none). An index
// outside the array changes nothing and gives false.
bool DeleteTemplate(int index, std::vector<CoverTemplate>* array = nullptr);

// Sets X, Y, Width, Height and HoleSize of m_templates[index]; false for an
// index outside the list.
bool SetTemplateGeometry(int index, double x, double y, double width, double height,
                         double holeSize);

// Copies every field of `source` into `target`; the source's shapes are added
// behind the shapes the target already holds.
void CopyTemplate(const CoverTemplate& source, CoverTemplate& target);
