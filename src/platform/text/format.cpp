/*
 * Formats printf-style wide formats in one pass. FormatV copies plain characters, turns "%%" into
 * "%", and hands every other conversion to ReadConversion, which parses its flags, width,
 * precision, length modifiers and letter. Each supported conversion takes the next argument in
 * order and is rendered by FormatOne, which pads texts itself and sends numbers through snprintf
 * under a thread-local "C" locale, then widens the UTF-8 result. SameConversions reuses
 * ReadConversion to compare the sequence of conversion letters in two formats.
 */
#include "platform/text/format.h"

#include <locale.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "platform/text/codecs.h"
#include "platform/text/numbers.h"

namespace platform {

namespace {

// Kind sorts conversion letters by how their argument is rendered; Unsupported letters are copied
// out unchanged and take no argument.
enum class Kind { Integer, Unsigned, Double, Char, Text, Unsupported };

// One "%..." conversion as it stands in a format.
struct Conversion {
    size_t end = 0;         // index just past the conversion
    std::string flags;      // any of "-0+ #"
    std::string width;      // digits
    std::string precision;  // digits after '.', or empty
    bool hasPrecision = false;
    wchar_t letter = 0;  // conversion letter, "S" and "ls" given as 's'
    Kind kind = Kind::Unsupported;
};

Kind KindOf(wchar_t letter) {
    switch (letter) {
        case L'd':
        case L'i':
            return Kind::Integer;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            return Kind::Unsigned;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
            return Kind::Double;
        case L'c':
            return Kind::Char;
        case L's':
            return Kind::Text;
        default:
            return Kind::Unsupported;
    }
}

// Reads the conversion that starts at the '%' at `start`. The caller has
// handled "%%". An unsupported conversion still gets its end, so that it can
// be written out as it stands.
Conversion ReadConversion(std::wstring_view format, size_t start) {
    Conversion c;
    size_t i = start + 1;
    // at gives L'\0' past the end, so a format that stops in the middle of a conversion ends every
    // loop below without reading out of range.
    auto at = [&](size_t k) { return k < format.size() ? format[k] : L'\0'; };
    while (at(i) == L'-' || at(i) == L'0' || at(i) == L'+' || at(i) == L' ' || at(i) == L'#') {
        c.flags.push_back(static_cast<char>(format[i++]));
    }
    // Widths and precisions are bounded so that no conversion can ask for a
    // huge output.
    while (IsDigit(at(i))) {
        // Extra digits are still skipped, so "%12345d" keeps width "123" and its conversion still
        // ends after the 'd'.
        if (c.width.size() < 3) {
            c.width.push_back(static_cast<char>(format[i]));
        }
        ++i;
    }
    if (at(i) == L'.') {
        c.hasPrecision = true;
        ++i;
        while (IsDigit(at(i))) {
            if (c.precision.size() < 3) {
                c.precision.push_back(static_cast<char>(format[i]));
            }
            ++i;
        }
    }
    // Only 'l' matters here because it marks "%ls"; other length modifiers are skipped, since the
    // argument's own type chooses the C length used later.
    bool wide = false;
    while (at(i) == L'h' || at(i) == L'l' || at(i) == L'L' || at(i) == L'j' || at(i) == L'z' ||
           at(i) == L't' || at(i) == L'q') {
        wide = wide || at(i) == L'l';
        ++i;
    }
    wchar_t letter = at(i);
    // A format that ends inside a conversion, such as "abc%5", leaves letter 0 and
    // Kind::Unsupported, so everything from the '%' on is written out literally.
    if (letter == L'\0') {
        c.end = format.size();
        return c;
    }
    c.end = i + 1;
    if (letter == L'S' || (wide && letter == L's')) {
        letter = L's';
    }
    c.letter = letter;
    c.kind = KindOf(letter);
    return c;
}

// snprintf under the "C" locale of this thread only, so a German desktop
// still gets "120.5" and other threads are not disturbed.
template <typename T>
std::string FormatWithC(const std::string& cFormat, T value) {
    // The "C" locale object is created once and shared by all calls; uselocale changes only the
    // calling thread, and the previous locale is restored before returning.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = uselocale(cLocale);
    // snprintf returns the length it needed, so when 64 bytes are too few (a "%f" of 1e300 is over
    // 300 characters) the buffer grows to that length plus the terminator and the call is
    // repeated.
    std::vector<char> buffer(64);
    int length = std::snprintf(buffer.data(), buffer.size(), cFormat.c_str(), value);
    if (length >= 0 && static_cast<size_t>(length) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(length) + 1);
        length = std::snprintf(buffer.data(), buffer.size(), cFormat.c_str(), value);
    }
    uselocale(previous);
    return length < 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(length));
}

// Builds the narrow C format from the parsed parts: flags "-", width "8", precision "2", length
// "ll" and letter 'x' give "%-8.2llx".
std::string CFormat(const Conversion& c, const char* length, char letter) {
    std::string cFormat = "%" + c.flags + c.width;
    if (c.hasPrecision) {
        cFormat += "." + c.precision;
    }
    return cFormat + length + letter;
}

// Pads a text to the width, left-aligned with the '-' flag.
std::wstring Pad(std::wstring text, const Conversion& c) {
    // A width has at most three digits, so stoul cannot fail when it is not empty, and padding
    // never exceeds 999 characters.
    const size_t width = c.width.empty() ? 0 : std::stoul(c.width);
    if (text.size() < width) {
        const std::wstring fill(width - text.size(), L' ');
        text = c.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

std::wstring FormatText(std::wstring_view text, const Conversion& c) {
    if (c.hasPrecision) {
        // A bare "." means precision 0, so "%5.s" writes only five blanks.
        const size_t precision = c.precision.empty() ? 0 : std::stoul(c.precision);
        text = text.substr(0, precision);
    }
    return Pad(std::wstring(text), c);
}

long long AsSigned(const FormatArg::Value& v) {
    if (auto* i = std::get_if<long long>(&v)) {
        return *i;
    }
    if (auto* u = std::get_if<unsigned long long>(&v)) {
        return static_cast<long long>(*u);
    }
    if (auto* d = std::get_if<double>(&v)) {
        if (*d != *d) {
            return 0;
        }
        if (*d >= 9.2e18) {
            return LLONG_MAX;
        }
        if (*d <= -9.2e18) {
            return LLONG_MIN;
        }
        return static_cast<long long>(*d);
    }
    return 0;
}

std::wstring FormatOne(const Conversion& c, const FormatArg::Value& v) {
    // A text given for a number is written as the text.
    if (auto* text = std::get_if<std::wstring_view>(&v)) {
        // For %c only the first character of the text is kept and any precision is dropped, so
        // "%3c" with "xyz" gives "  x".
        if (c.kind == Kind::Char) {
            Conversion plain = c;
            plain.hasPrecision = false;
            return FormatText(text->substr(0, 1), plain);
        }
        return FormatText(*text, c);
    }
    switch (c.kind) {
        case Kind::Text: {
            // A number given for a text is written as a number.
            if (std::holds_alternative<double>(v)) {
                // The number is first written with a plain "%g", and width and precision are then
                // applied as to a text, so "%.2s" with 3.14159 gives "3.".
                return FormatText(FromUtf8(FormatWithC("%g", std::get<double>(v))), c);
            }
            if (auto* u = std::get_if<unsigned long long>(&v)) {
                return FormatText(FromUtf8(FormatWithC("%llu", *u)), c);
            }
            // Text, double and unsigned are handled above, so the variant can only hold long long
            // here.
            return FormatText(FormatInt(std::get<long long>(v)), c);
        }
        case Kind::Char: {
            const long long code = AsSigned(v);
            // Code points 1 through U+10FFFF become one wchar_t; zero, negative and larger values
            // write only the padding. For example, 65 with "%2c" gives " A".
            const wchar_t ch = (code > 0 && code <= 0x10FFFF) ? static_cast<wchar_t>(code) : L'\0';
            Conversion plain = c;
            plain.hasPrecision = false;
            return ch == L'\0' ? Pad(std::wstring(), plain) : Pad(std::wstring(1, ch), plain);
        }
        case Kind::Integer:
            // Every integer conversion uses "ll" so that the C length matches the long long
            // passed, whatever integer type the caller gave.
            return FromUtf8(FormatWithC(CFormat(c, "ll", 'd'), AsSigned(v)));
        case Kind::Unsigned: {
            // Unsigned arguments keep their full value; other arguments go through AsSigned and
            // are converted modulo 2^64, so -1 with "%x" gives "ffffffffffffffff".
            const unsigned long long value = std::holds_alternative<unsigned long long>(v)
                                                 ? std::get<unsigned long long>(v)
                                                 : static_cast<unsigned long long>(AsSigned(v));
            return FromUtf8(FormatWithC(CFormat(c, "ll", static_cast<char>(c.letter)), value));
        }
        case Kind::Double: {
            double value = 0;
            if (auto* d = std::get_if<double>(&v)) {
                value = *d;
            } else if (auto* i = std::get_if<long long>(&v)) {
                value = static_cast<double>(*i);
            } else {
                value = static_cast<double>(std::get<unsigned long long>(v));
            }
            // No length modifier is needed because a double is always passed; integers are
            // converted first, so 7 with "%.1f" gives "7.0".
            return FromUtf8(FormatWithC(CFormat(c, "", static_cast<char>(c.letter)), value));
        }
        case Kind::Unsupported:
            break;
    }
    // Reached only for Unsupported, which FormatV never passes here.
    return std::wstring();
}

}  // namespace

std::wstring FormatV(std::wstring_view format, std::initializer_list<FormatArg> args) {
    std::wstring out;
    // next walks the arguments in order. Once they run out, conversions write nothing, and
    // arguments left over are ignored.
    const FormatArg* next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != L'%') {
            out.push_back(format[i++]);
            continue;
        }
        // A '%' that is the last character is not "%%"; ReadConversion then finds no letter, and
        // the lone '%' is copied out.
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out.push_back(L'%');
            i += 2;
            continue;
        }
        const Conversion c = ReadConversion(format, i);
        if (c.kind == Kind::Unsupported) {
            // c.end lies just past the last parsed character, so a "%5n" is copied as it stands
            // and takes no argument.
            out.append(format.substr(i, c.end - i));
        } else if (next != args.end()) {
            out += FormatOne(c, next->value());
            ++next;
        }
        i = c.end;
    }
    return out;
}

// Compares only the letters, after "%S" and "%ls" have been turned into 's': "%ls" matches "%s"
// and "%5d" matches "%-d", but "%d" and "%i" differ.
bool SameConversions(std::wstring_view a, std::wstring_view b) {
    auto letters = [](std::wstring_view format) {
        std::wstring found;
        size_t i = 0;
        while (i < format.size()) {
            if (format[i] != L'%') {
                ++i;
            } else if (i + 1 < format.size() && format[i + 1] == L'%') {
                i += 2;
            } else {
                const Conversion c = ReadConversion(format, i);
                // Unsupported conversions count as well: a "%n" or "%p" that
                // only one of the two holds makes them differ. A "%" at the
                // very end is only written out.
                if (c.letter != 0) {
                    found.push_back(c.letter);
                }
                i = c.end;
            }
        }
        return found;
    };
    return letters(a) == letters(b);
}

}  // namespace platform
