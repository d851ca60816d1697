#include "config/settings.h"

#include <string.h>

#include <algorithm>

#include "config/folders.h"
#include "config/text_file.h"
#include "platform/files/atomic_file.h"
#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/text/numbers.h"
#include "platform/text/text_edit.h"

std::wstring SettingsText;

namespace {

bool loaded = false;
bool unread = false;
// The text as it came from the file, to tell whether the run changed it.
std::wstring loadedText;

constexpr std::wstring_view kCrLf = L"\r\n";

// The first place at or after `from` (and before `to`) where `text` matches
// `folded` (already folded) without regard to the case of A-Z, or npos.
// Searches in place: the settings text may be large, and a folded copy of
// it for every lookup made a save quadratic.
size_t FindFolded(std::wstring_view text, std::wstring_view folded, size_t from,
                  size_t to = std::wstring_view::npos) {
    to = std::min(to, text.size());
    if (folded.empty() || from >= to || to - from < folded.size()) {
        return std::wstring_view::npos;
    }
    const wchar_t first = folded[0];
    const wchar_t firstUpper = first >= L'a' && first <= L'z' ? first - L'a' + L'A' : first;
    const size_t last = to - folded.size();
    for (size_t at = from; at <= last; ++at) {
        if (first == firstUpper) {
            // No letter: the library's search for one character is fast.
            at = text.find(first, at);
            if (at == std::wstring_view::npos || at > last) {
                break;
            }
        } else if (text[at] != first && text[at] != firstUpper) {
            continue;
        }
        size_t i = 1;
        while (i < folded.size() && platform::FoldAZ(text[at + i]) == folded[i]) {
            ++i;
        }
        if (i == folded.size()) {
            return at;
        }
    }
    return std::wstring_view::npos;
}

}  // namespace

std::wstring GetSettingsPath() {
    if (IsInstalled()) {
        return GetDocumentsFolder() + L"/Plakato/Plakato.cfg";
    }
    return GetAppFolder() + L"/Plakato.cfg";
}

void LoadSettings() {
    if (loaded) {
        return;
    }
    const std::wstring path = GetSettingsPath();
    // A save that was killed left its temporary file beside the settings.
    platform::RemoveAtomicLeftovers(path);
    // A missing file leaves the text empty; one that could not be read whole
    // gives what could be read.
    std::wstring text;
    unread = ReadWholeTextFile(path, text) == TextFileRead::NotWhole;
    if (unread) {
        // An earlier run of the same kind kept its settings beside it.
        std::wstring saved;
        if (ReadWholeTextFile(SettingsNewPath(), saved) == TextFileRead::Whole) {
            text = std::move(saved);
        }
    }
    SetLoadedSettingsText(std::move(text));
    loadedText = SettingsText;
}

bool SettingsFileUnread() {
    LoadSettings();
    return unread;
}

std::wstring SettingsNewPath() {
    return GetSettingsPath() + L".new";
}

void SetLoadedSettingsText(std::wstring text) {
    platform::ReplaceAll(text, L"\r", L"");
    platform::ReplaceAll(text, L"\n", kCrLf);
    SettingsText = std::move(text);
    loaded = true;
}

bool WriteSettingsFile(std::wstring_view path, std::wstring* error) {
    std::string bytes = "\xFF\xFE";
    bytes += platform::EncodeUtf16Le(SettingsText);
    bytes.append(2, '\0');
    platform::AtomicFileOptions options;
    // A user who keeps the file elsewhere and links it here keeps the link.
    options.followLink = true;
    platform::AtomicFile file(path, options);
    if (file.Write(bytes) && file.Commit()) {
        return true;
    }
    if (error) {
        char buffer[256];
        *error = file.ErrorNumber() != 0
                     ? platform::FromUtf8(strerror_r(file.ErrorNumber(), buffer, sizeof buffer))
                     : file.Error();
    }
    return false;
}

bool SaveSettings(SettingsSaveProblem* problem) {
    // The file holds what this run could not read: it stays as it is.
    if (unread && SettingsText == loadedText) {
        return true;
    }
    const std::wstring path = unread ? SettingsNewPath() : GetSettingsPath();
    std::wstring error;
    if (WriteSettingsFile(path, &error)) {
        return true;
    }
    if (problem) {
        problem->path = path;
        problem->reason = error;
    }
    return false;
}

#ifdef PLAKATO_TEST_HOOKS
void SetSettingsTextForTest(const std::wstring* text) {
    SettingsText = text ? *text : std::wstring();
    loaded = text != nullptr;
    unread = false;
    loadedText = SettingsText;
}
#endif

bool GetSettingRaw(std::wstring_view section, std::wstring_view key, std::wstring& value) {
    LoadSettings();
    const std::wstring_view text = SettingsText;
    const std::wstring header = platform::FoldAZ(L"[" + std::wstring(section) + L"]");
    const std::wstring pattern = platform::FoldAZ(std::wstring(kCrLf) + std::wstring(key) + L" = ");

    const size_t p = FindFolded(text, header, 0);
    if (p == std::wstring::npos) {
        return false;
    }
    // The section ends at the next "[" anywhere, even inside a line.
    size_t e = text.find(L'[', p + 1);
    if (e == std::wstring::npos) {
        e = text.size() - 1;
    }
    const size_t k = FindFolded(text, pattern, p, e + pattern.size() - 1);
    if (k == std::wstring::npos || k >= e) {
        return false;
    }
    const size_t start = text.find(L'=', k) + 1;
    size_t end = text.find(kCrLf, start);
    if (end == std::wstring::npos) {
        end = text.size();
    }
    std::wstring found(
        platform::TrimBlanks(std::wstring_view(SettingsText).substr(start, end - start)));
    std::erase_if(found, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
    value = found;
    return true;
}

void SetSettingRaw(std::wstring_view value, std::wstring_view section, std::wstring_view key) {
    LoadSettings();
    // A line break inside a value would cut its line in two.
    std::wstring cleanValue(value);
    std::erase_if(cleanValue, [](wchar_t c) { return c == L'\r' || c == L'\n'; });

    const std::wstring header = L"[" + std::wstring(section) + L"]";
    size_t p = FindFolded(SettingsText, platform::FoldAZ(header), 0);
    if (p == std::wstring::npos) {
        if (SettingsText.size() >= 2 && !SettingsText.ends_with(kCrLf)) {
            SettingsText += kCrLf;
        }
        if (!SettingsText.empty()) {
            SettingsText += kCrLf;  // a blank line before the new section
        }
        p = SettingsText.size();
        SettingsText += header;
        SettingsText += kCrLf;
    }
    // The header line ends right after its "]".
    const size_t a = SettingsText.find(L']', p) + 1;
    if (SettingsText.compare(a, 2, kCrLf) != 0) {
        SettingsText.insert(a, kCrLf);
    }

    // Remove every line of the key in this section, "Key=" and "Key =" alike,
    // and put the new line where the first of them stood.
    const std::wstring foldedKey = platform::FoldAZ(std::wstring(kCrLf) + std::wstring(key));
    const std::wstring tight = foldedKey + L"=";
    const std::wstring spaced = foldedKey + L" =";
    size_t insertAt = std::wstring::npos;
    for (;;) {
        size_t e = SettingsText.find(L"\r\n[", a);
        if (e == std::wstring::npos) {
            e = SettingsText.size() - 1;
        }
        // Only a match that starts before the section's end counts.
        const size_t r = std::min(FindFolded(SettingsText, tight, a, e + tight.size() - 1),
                                  FindFolded(SettingsText, spaced, a, e + spaced.size() - 1));
        if (r == std::wstring::npos || r >= e) {
            break;
        }
        const size_t lineStart = r + 2;
        const size_t lineEnd = SettingsText.find(kCrLf, lineStart);
        SettingsText.erase(lineStart, lineEnd == std::wstring::npos ? std::wstring::npos
                                                                    : lineEnd + 2 - lineStart);
        insertAt = std::min(insertAt, lineStart);
    }
    if (insertAt == std::wstring::npos) {
        insertAt = a + 2;  // a new key becomes the first entry of its section
    }
    SettingsText.insert(insertAt, std::wstring(key) + L" = " + cleanValue + std::wstring(kCrLf));
}

int GetSettingInt(std::wstring_view section, std::wstring_view key, int defaultValue) {
    std::wstring value;
    if (!GetSettingRaw(section, key, value)) {
        return defaultValue;
    }
    return platform::ParseLeadingInt(value);
}

std::wstring GetSettingString(std::wstring_view section, std::wstring_view key,
                              std::wstring_view defaultValue) {
    std::wstring value;
    if (GetSettingRaw(section, key, value)) {
        // The enclosing quotes go, whatever they are.
        value = value.size() < 2 ? std::wstring() : value.substr(1, value.size() - 2);
        platform::ReplaceAll(value, L"\\\"", L"\"");
    } else {
        value = defaultValue;
    }
    platform::ReplaceAll(value, L"%5B", L"[");
    platform::ReplaceAll(value, L"%5D", L"]");
    return value;
}

void SetSettingInt(std::wstring_view section, std::wstring_view key, int value) {
    SetSettingRaw(platform::FormatInt(value), section, key);
}

void SetSettingString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    std::wstring escaped(value);
    platform::ReplaceAll(escaped, L"[", L"%5B");
    platform::ReplaceAll(escaped, L"]", L"%5D");
    platform::ReplaceAll(escaped, L"\"", L"\\\"");
    SetSettingRaw(L"\"" + escaped + L"\"", section, key);
}
