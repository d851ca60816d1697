// What the main window's status line reports about the main cover. Kept as
// a state, not as the text shown, so that a language change translates it.
#pragma once

#include <string>

enum class CoverStatus {
    NoImage,    // nothing loaded, or cleared
    File,       // loaded from CoverImagePath
    Clipboard,  // pasted
};

// The status line's text in the current language.
std::wstring CoverStatusText(CoverStatus status, const std::wstring& coverPath);
