// The template definitions file: ISO 8859-1 text with CR LF line ends, one
// section per template headed by its name in square brackets, keyed lines.
// "Defaults.dat" ships beside the program; "Plakato.dat" is the user copy.
#pragma once

#include <string>
#include <string_view>

#include "templates/cover_template.h"

// Appends the file's templates to `list` and replaces its trailer; sets the
// calibration offsets the file holds. False (nothing changed) when the file
// cannot be read.
bool ReadTemplateFile(const std::wstring& path, CTemplateList& list = TemplateList);

// The same for a file's text as ReadTextFile gives it.
void ReadTemplateText(std::wstring_view text, CTemplateList& list);

// Number k (1 for the first) of a key line's value, or the coordinate code of
// a keyword (TOP, LEFT, RIGHT, BOTTOM, MIN, MAX) found in its place. Numbers
// are multiplied by 25.4 when `inches`. False, with 0, when there is none.
bool ParseTemplateNumber(std::wstring_view value, int k, double& result, bool inches);

// Writes `list` to the user copy, whatever file was read: 8-bit text, or
// UTF-16LE with its byte-order mark when a character lies beyond U+00FF
// (the reader takes both). False when it could not be written; the file on
// disk then stays as it was. When the user copy could not be read (see
// KeepUnreadUserTemplateFile), it is never replaced: the list goes beside
// it, under its name with ".new" added.
bool WriteTemplateFile(const CTemplateList& list = TemplateList);

// Marks the user copy as a file this run could not read, or clears the mark.
void KeepUnreadUserTemplateFile(bool keep);
// Where WriteTemplateFile writes.
std::wstring TemplateWritePath();

// The full text WriteTemplateFile writes, lines ending in CR LF.
std::wstring TemplateFileText(const CTemplateList& list);

// The user copy: Documents/Plakato/Plakato.dat for an installed program,
// else Plakato.dat beside the program.
std::wstring UserTemplateFilePath();
