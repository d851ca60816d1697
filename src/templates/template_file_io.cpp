// The definitions file on disk.
#include <algorithm>
#include <string_view>

#include "config/folders.h"
#include "config/text_file.h"
#include "platform/files/atomic_file.h"
#include "platform/files/read_file.h"
#include "platform/text/codecs.h"
#include "templates/template_file.h"

namespace {

// Real files hold a few kilobytes; this bounds what a broken one can cost.
constexpr size_t kMaxFileBytes = 1u << 20;

bool keepUserCopy = false;

}  // namespace

bool ReadTemplateFile(const std::wstring& path, CTemplateList& list) {
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes, kMaxFileBytes)) {
        return false;
    }
    // A user copy holding a name beyond ISO 8859-1 is UTF-16LE after its
    // byte-order mark; every other file is 8-bit text that Ctrl+Z ends.
    if (bytes.starts_with("\xFF\xFE")) {
        ReadTemplateText(platform::DecodeUtf16Le(std::string_view(bytes).substr(2)), list);
        return true;
    }
    bytes.resize(std::min(bytes.size(), bytes.find('\x1A')));
    ReadTemplateText(platform::DecodeLatin1(bytes), list);
    return true;
}

std::wstring UserTemplateFilePath() {
    if (IsInstalled()) {
        return GetDocumentsFolder() + L"/Plakato/Plakato.dat";
    }
    return GetAppFolder() + L"/Plakato.dat";
}

void KeepUnreadUserTemplateFile(bool keep) {
    keepUserCopy = keep;
}

std::wstring TemplateWritePath() {
    return UserTemplateFilePath() + (keepUserCopy ? L".new" : L"");
}

bool WriteTemplateFile(const CTemplateList& list) {
    std::wstring text = TemplateFileText(list);
    // 8-bit text as always, unless a character would be lost to "?" there.
    bool wide = std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 0xFF; });
    if (!wide) {
        return WriteTextFile(TemplateWritePath(), text);
    }
    return platform::WriteFileAtomically(TemplateWritePath(),
                                         "\xFF\xFE" + platform::EncodeUtf16Le(text));
}
