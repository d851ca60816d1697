// Plain text files: read in either of the program's two encodings into one
// text whose every line ends in CR LF, written as 8-bit text.
#pragma once

#include <string>
#include <string_view>

// UTF-16LE after the byte-order mark FF FE, otherwise one byte per
// character (ISO 8859-1). A file that another program wrote as UTF-16LE
// without the mark, or as UTF-8 with its mark EF BB BF, is read as what it
// is. False, with `text` empty, when the file cannot be read.
bool ReadTextFile(std::wstring_view path, std::wstring& text);

// How much of a text file came in.
enum class TextFileRead {
    Missing,   // no file of that name
    Whole,     // every character of the file is in the text
    NotWhole,  // there, but not read, or not to its end: not a regular file,
               // over the bound, stopped at a Ctrl+Z or NUL before more
               // text, or not decodable
};

// ReadTextFile that tells a missing file from one it could not take whole;
// `text` holds what could be read.
TextFileRead ReadWholeTextFile(std::wstring_view path, std::wstring& text);

// The decoding step of ReadTextFile, for bytes at hand. `whole`, when given,
// tells whether every character of the bytes reached the text.
std::wstring DecodeTextFile(std::string_view bytes, bool* whole = nullptr);

// One byte per character ("?" for a character beyond U+00FF), CR LF line
// ends, through a temporary file. False when any step of writing failed; the
// old file is then as it was.
bool WriteTextFile(std::wstring_view path, std::wstring_view text);
