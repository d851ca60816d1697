/*
 * Turns a cover status into the status line's text: the file's path, or a translated text for a
 * pasted cover or no image.
 */
#include "app/main_window/cover_status.h"

#include "config/language_table.h"

std::wstring CoverStatusText(CoverStatus status, const std::wstring& coverPath) {
    switch (status) {
        case CoverStatus::File:
            return coverPath;
        case CoverStatus::Clipboard:
            return ::GetText(1012);
        case CoverStatus::NoImage:
            break;
    }
    return GetText(1011);
}
