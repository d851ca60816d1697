// What the template tests share: readable failures, and a list read from
// a template file's text.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/text/codecs.h"
#include "templates/cover_template.h"
#include "templates/template_file.h"

// Parses text into a fresh list, for tests that need only the result.
inline CTemplateList Read(std::wstring_view text) {
    CTemplateList list;
    ReadTemplateText(text, list);
    return list;
}

// gtest prints the values of a failed comparison with these overloads; Solid prints as its number.
inline void PrintTo(const TemplateShape& s, std::ostream* os) {
    *os << "{" << s.X1 << ", " << s.Y1 << ", " << s.X2 << ", " << s.Y2 << ", " << s.Solid << "}";
}

// The four flags print next to one another as one run of digits, with no separator.
inline void PrintTo(const CoverTemplate& t, std::ostream* os) {
    *os << "[" << platform::ToUtf8(t.Name) << "] pos " << t.X << "," << t.Y << " size " << t.Width
        << "x" << t.Height << " spine " << t.OriginalSpine << "->" << t.TargetSpine << " flags "
        << t.SpineTransformation << t.Label << t.Tray << t.AutoDetect << " hole " << t.HoleSize
        << " printer " << t.PaperSource << "/" << t.MediaType << "/" << t.PrintQuality << " ids "
        << t.TranslationId << "/" << t.InternalId << " lines";
    // The shapes follow one another with no separator between them.
    for (const TemplateShape& s : t.Lines)
        PrintTo(s, os);
    *os << " rects";
    for (const TemplateShape& s : t.Rects)
        PrintTo(s, os);
}
