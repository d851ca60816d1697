#include "config/text_file.h"

#include <algorithm>

#include "platform/files/atomic_file.h"
#include "platform/files/file_exists.h"
#include "platform/files/read_file.h"
#include "platform/text/codecs.h"

namespace {

// Appends the lines of `text` (LF-separated; `keepLoneCr` keeps a CR that is
// not followed by LF) each with CR LF. A NUL ends its line, and at the start
// of a line it ends the text: that is how the settings file's closing NUL is
// passed over. The piece after the last LF is a line only if it holds
// something. False when text was left out: anything but NULs and line ends
// after such a NUL.
bool AppendLines(std::wstring_view text, bool keepLoneCr, std::wstring& out) {
    const auto onlyEnds = [](std::wstring_view rest) {
        return rest.find_first_not_of(std::wstring_view(L"\0\r\n", 3)) == std::wstring_view::npos;
    };
    // Sized once: a language file may run to megabytes on one line, and
    // growing by doubling touches several times its size in fresh memory.
    out.reserve(out.size() + text.size() + std::count(text.begin(), text.end(), L'\n') + 2);
    bool whole = true;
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
            return whole && onlyEnds(text.substr(start));
        }
        if (nul != std::wstring_view::npos) {
            whole = whole && onlyEnds(line.substr(nul));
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
            for (size_t cr = line.find(L'\r'); cr != std::wstring_view::npos;
                 cr = line.find(L'\r')) {
                out.append(line.substr(0, cr));
                line.remove_prefix(cr + 1);
            }
            out.append(line);
        }
        out += L"\r\n";
        start = end + 1;
    }
    return whole;
}

// UTF-16LE written without its mark: an even length, and the high bytes of
// the first characters mostly NUL, as they are for the texts of this
// program. An 8-bit file holds no NUL before its end.
bool LooksLikeUtf16Le(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes[0] == '\0' || bytes[1] != '\0') {
        return false;
    }
    const size_t units = std::min<size_t>(bytes.size() / 2, 256);
    size_t zeroHigh = 0;
    for (size_t i = 0; i < units; ++i) {
        zeroHigh += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    return zeroHigh * 2 > units;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace

std::wstring DecodeTextFile(std::string_view bytes, bool* whole) {
    std::wstring text;
    bool all = true;
    const bool utf16Mark = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    if (utf16Mark || LooksLikeUtf16Le(bytes)) {
        // A lone surrogate stands for units that are no UTF-16.
        const std::string_view units = utf16Mark ? bytes.substr(2) : bytes;
        bool valid = true;
        const std::wstring decoded = platform::DecodeUtf16Le(units, &valid);
        all = AppendLines(decoded, false, text) && valid && units.size() % 2 == 0;
    } else if (bytes.starts_with(kUtf8Mark)) {
        const std::string_view rest = bytes.substr(kUtf8Mark.size());
        const std::wstring decoded = platform::FromUtf8(rest);
        // A replacement character the file did not hold stands for bytes
        // that are no UTF-8.
        all = decoded.find(L'\xFFFD') == std::wstring::npos ||
              rest.find(kReplacementUtf8) != std::string_view::npos;
        all = AppendLines(decoded, false, text) && all;
    } else {
        // Ctrl+Z ends an 8-bit text file; more of them, and nothing else,
        // may follow.
        const size_t eof = bytes.find('\x1A');
        all = eof == std::string_view::npos ||
              bytes.find_first_not_of('\x1A', eof) == std::string_view::npos;
        all = AppendLines(platform::DecodeLatin1(bytes.substr(0, eof)), true, text) && all;
    }
    if (whole) {
        *whole = all;
    }
    return text;
}

TextFileRead ReadWholeTextFile(std::wstring_view path, std::wstring& text) {
    text.clear();
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        return FileExists(path) ? TextFileRead::NotWhole : TextFileRead::Missing;
    }
    bool whole = true;
    text = DecodeTextFile(bytes, &whole);
    return whole ? TextFileRead::Whole : TextFileRead::NotWhole;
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
