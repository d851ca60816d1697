// The definitions file on disk.
#include "config/folders.h"
#include "config/text_file.h"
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
    // Always 8-bit text, even when it begins like a UTF-16 file; Ctrl+Z ends it.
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
    return WriteTextFile(TemplateWritePath(), TemplateFileText(list));
}
