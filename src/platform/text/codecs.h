// Text encodings at file, network and toolkit boundaries. Inside the program
// every text is a std::wstring holding one code point per wchar_t.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16LE code units to text. Surrogate pairs are combined; a lone surrogate
// becomes U+FFFD, and `valid`, when given, tells whether there was none; an
// odd trailing byte is dropped.
std::wstring DecodeUtf16Le(std::string_view bytes, bool* valid = nullptr);
// Text to UTF-16LE code units; code points above U+FFFF become surrogate pairs.
std::string EncodeUtf16Le(std::wstring_view text);

// ISO 8859-1: one byte per character.
std::wstring DecodeLatin1(std::string_view bytes);
// Characters above U+00FF become `replacement`.
std::string EncodeLatin1(std::wstring_view text, char replacement = '?');

// UTF-8 for GTK, Pango and file names. Invalid input becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view utf8);

}  // namespace platform
