// How the template editor shows coordinates and guides.
#pragma once

#include <string>

// "" for COORD_AUTO, "LEFT" .. "BOTTOM" for the edge codes, else the value in
// inches with two decimals or in millimetres with one.
std::wstring FormatCoordinate(bool inches, double value);

// "LINE = BOTTOM, SOLID" for an edge guide (x1 above COORD_AUTO), else
// "LINE = (x1, y1)(x2, y2), DASHED".
std::wstring FormatLineText(bool solid, bool inches, double x1, double y1, double x2, double y2);

// "RECT = (x, y)(width, height), SOLID".
std::wstring FormatRectText(bool solid, bool inches, double x, double y, double width,
                            double height);

// "LEFT", "RIGHT", "TOP" or "BOTTOM" for exactly an edge code,
// nullptr for anything else.
const wchar_t* EdgeCodeName(double code);
