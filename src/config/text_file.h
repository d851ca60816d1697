// Plain text files: read in either of the program's two encodings into one
// text whose every line ends in CR LF, written as 8-bit text.
#pragma once

#include <string>
#include <string_view>

// UTF-16LE after the byte-order mark FF FE, otherwise one byte per
// character (ISO 8859-1). False, with `text` empty, when the file cannot be
// read.
bool ReadTextFile(std::wstring_view path, std::wstring& text);

// The decoding step of ReadTextFile, for bytes at hand.
std::wstring DecodeTextFile(std::string_view bytes);

// One byte per character ("?" for a character beyond U+00FF), CR LF line
// ends, through a temporary file. False when any step of writing failed; the
// old file is then as it was.
bool WriteTextFile(std::wstring_view path, std::wstring_view text);
