/*
 * Converts between wide strings and UTF-16LE, Latin-1 and UTF-8 bytes, taking each wide character
 * as one code point. Malformed input never stops a conversion: lone surrogates, values above
 * 0x10FFFF and broken UTF-8 each become U+FFFD. Only DecodeUtf16Le reports, through `valid`, that
 * this happened. The UTF-16 functions size their output once, while the others reserve the input
 * length and append.
 */
#include "platform/text/codecs.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(unsigned u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(unsigned u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::wstring DecodeUtf16Le(std::string_view bytes, bool* valid) {
    // Sized once and filled in place, as EncodeUtf16Le: a language file
    // may run to megabytes. A surrogate pair makes one character.
    bool lone = false;
    // An odd final byte is ignored. Each unit yields at most one character, so `units` bounds the
    // output, and the string is trimmed to `length` at the end.
    const size_t units = bytes.size() / 2;
    std::wstring out(units, L'\0');
    size_t length = 0;
    auto unitAt = [&](size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
    };
    for (size_t i = 0; i < units; ++i) {
        const unsigned unit = unitAt(i);
        // A pair combines as 0x10000 plus the high offset times 1024 plus the low offset: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            const unsigned low = unitAt(++i);
            out[length++] =
                static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // A high or low surrogate without its partner becomes U+FFFD and clears `valid`.
            out[length++] = static_cast<wchar_t>(kReplacement);
            lone = true;
        } else {
            out[length++] = static_cast<wchar_t>(unit);
        }
    }
    out.resize(length);
    if (valid) {
        *valid = !lone;
    }
    return out;
}

std::string EncodeUtf16Le(std::wstring_view text) {
    // Sized once and filled in place: settings files may run to megabytes.
    size_t units = text.size();
    for (wchar_t wc : text) {
        // Adds one unit for each character that needs a surrogate pair. Invalid values become
        // U+FFFD below, which takes a single unit, so the count stays exact.
        units += static_cast<unsigned>(wc) >= 0x10000 && static_cast<unsigned>(wc) <= 0x10FFFF;
    }
    std::string out(units * 2, '\0');
    char* at = out.data();
    auto put = [&at](unsigned unit) {
        *at++ = static_cast<char>(unit & 0xFF);
        *at++ = static_cast<char>(unit >> 8);
    };
    for (wchar_t wc : text) {
        unsigned c = static_cast<unsigned>(wc);
        if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        }
        // 0x1F600 becomes 0xF600, split into a high unit of D800 + 0x3D = D83D and a low unit of
        // DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

std::wstring DecodeLatin1(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(b)));
    }
    return out;
}

std::string EncodeLatin1(std::wstring_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const unsigned c = static_cast<unsigned>(wc);
        // Characters above 0xFF have no Latin-1 byte and become `replacement`, so the output has
        // exactly one byte per character.
        out.push_back(c <= 0xFF ? static_cast<char>(c) : replacement);
    }
    return out;
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    // Only a lower bound, since characters from 0x80 up take two to four bytes; 0xE9 becomes C3
    // A9.
    out.reserve(text.size());
    for (wchar_t wc : text) {
        unsigned c = static_cast<unsigned>(wc);
        if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::wstring FromUtf8(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 0;
        unsigned c = 0;
        unsigned minimum = 0;
        // Leads C0 and C1 (which could only start overlong two-byte forms), F5 to FF and the
        // continuation bytes 80 to BF leave length at 0, so they are replaced.
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // A broken sequence costs one replacement character for its lead byte;
        // the bytes after it are looked at again as possible leads.
        bool valid = length != 0 && i + length <= utf8.size();
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
            }
            c = (c << 6) | (b & 0x3F);
        }
        // Rejects overlong forms, such as E0 80 80 below its minimum of 0x800, and encodings of
        // surrogates or of values past 0x10FFFF.
        if (valid && (c < minimum || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c))) {
            valid = false;
        }
        if (valid) {
            out.push_back(static_cast<wchar_t>(c));
            i += length;
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
        }
    }
    return out;
}

}  // namespace platform
