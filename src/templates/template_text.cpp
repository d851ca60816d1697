/*
 * Formats coordinates and LINE and RECT guides as text for the template editor, turning COORD_AUTO
 * into empty text and edge codes into their names; values are millimetres, shown as inches on
 * request.
 */
#include "templates/template_text.h"

#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "templates/cover_template.h"

const wchar_t* EdgeCodeName(double code) {
    // Exact comparison: a value merely close to an edge code gets nullptr.
    if (code == COORD_LEFT)
        return L"LEFT";
    if (code == COORD_RIGHT)
        return L"RIGHT";
    if (code == COORD_TOP)
        return L"TOP";
    if (code == COORD_BOTTOM)
        return L"BOTTOM";
    return nullptr;
}

std::wstring FormatCoordinate(bool inches, double value) {
    if (value == COORD_AUTO) {
        return std::wstring();
    }
    if (const wchar_t* edge = EdgeCodeName(value)) {
        return edge;
    }
    // Example: 120 mm gives "4.72" in inches and "120.0" in millimetres.
    return inches ? platform::FormatFixed(value / 25.4, 2) : platform::FormatFixed(value, 1);
}

static const wchar_t* SolidText(bool solid) {
    return solid ? L"SOLID" : L"DASHED";
}

std::wstring FormatLineText(bool solid, bool inches, double x1, double y1, double x2, double y2) {
    // An edge guide carries only its edge code in x1, so y1, x2 and y2 are not shown.
    if (x1 > COORD_AUTO) {
        return platform::Format(L"LINE = %s, %s", FormatCoordinate(inches, x1), SolidText(solid));
    }
    return platform::Format(L"LINE = (%s, %s)(%s, %s), %s", FormatCoordinate(inches, x1),
                            FormatCoordinate(inches, y1), FormatCoordinate(inches, x2),
                            FormatCoordinate(inches, y2), SolidText(solid));
}

std::wstring FormatRectText(bool solid, bool inches, double x, double y, double width,
                            double height) {
    return platform::Format(L"RECT = (%s, %s)(%s, %s), %s", FormatCoordinate(inches, x),
                            FormatCoordinate(inches, y), FormatCoordinate(inches, width),
                            FormatCoordinate(inches, height), SolidText(solid));
}
