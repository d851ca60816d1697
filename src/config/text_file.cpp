#include "config/text_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/read_file.h"
#include "platform/text/codecs.h"

namespace {

// Appends the lines of `text` (LF-separated; `keepLoneCr` keeps a CR that is
// not followed by LF) each with CR LF. A NUL ends its line, and at the start
// of a line it ends the text: that is how the settings file's closing NUL is
// passed over. The piece after the last LF is a line only if it holds
// something.
void AppendLines(std::wstring_view text, bool keepLoneCr, std::wstring& out) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        const bool lastPiece = end == std::wstring_view::npos;
        if (lastPiece) {
            end = text.size();
        }
        std::wstring_view line = text.substr(start, end - start);
        const size_t nul = line.find(L'\0');
        if (nul == 0) {
            return;
        }
        if (nul != std::wstring_view::npos) {
            line = line.substr(0, nul);
        }
        if (keepLoneCr) {
            // Only the CR of a CR LF pair belongs to the line end.
            if (!lastPiece && !line.empty() && line.back() == L'\r' &&
                (nul == std::wstring_view::npos)) {
                line.remove_suffix(1);
            }
            out.append(line);
        } else {
            for (wchar_t c : line) {
                if (c != L'\r') {
                    out.push_back(c);
                }
            }
        }
        out += L"\r\n";
        start = end + 1;
    }
}

}  // namespace

std::wstring DecodeTextFile(std::string_view bytes) {
    std::wstring text;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        AppendLines(platform::DecodeUtf16Le(bytes.substr(2)), false, text);
    } else {
        // Ctrl+Z ends an 8-bit text file.
        const size_t eof = bytes.find('\x1A');
        AppendLines(platform::DecodeLatin1(bytes.substr(0, eof)), true, text);
    }
    return text;
}

bool ReadTextFile(std::wstring_view path, std::wstring& text) {
    text.clear();
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return false;
    }
    text = DecodeTextFile(bytes);
    return true;
}

bool WriteTextFile(std::wstring_view path, std::wstring_view text) {
    // CR LF and a lone LF both become CR LF; a lone CR stays as it is.
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            continue;
        }
        if (text[i] == L'\n') {
            lines += L'\r';
        }
        lines += text[i];
    }
    return platform::WriteFileAtomically(path, platform::EncodeLatin1(lines, '?'));
}
