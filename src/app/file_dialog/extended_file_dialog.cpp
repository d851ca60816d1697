/*
 * Holds the image file dialog's data and answers the chooser's calls. The constructor fixes the
 * title, the filters, the first folder and the panel items copied from template 129. DoModal then
 * hands the dialog to the current FileChooser, which calls OnInitDialog, OnFileNameChange,
 * OnShowPreview and OnDestroy while it runs. ShowImageInfo asks for the selected path through
 * m_chooser, which is set only during DoModal, and fills the preview and the three value lines.
 * The check box state lives in its FileDialogItem and is loaded from and saved to
 * "Options"/"ShowPreview".
 */
#include "app/file_dialog/extended_file_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_dialog/file_dialog_chooser.h"
#include "config/language_table.h"
#include "config/settings.h"
#include "platform/files/native_path.h"
#include "platform/text/fold.h"
#include "platform/text/format.h"
#include "platform/ui/notify.h"

namespace {

// Panel control ids that the code looks up; they match the entries of PreviewPanelTemplate below.
constexpr int kShowPreviewId = 1028;
constexpr int kPreviewId = 1027;
constexpr int kResolutionValueId = 1036;
constexpr int kFileSizeValueId = 1037;
constexpr int kColorDepthValueId = 1038;

// "*" any run of characters, "?" one character, A-Z case ignored.
bool WildcardMatches(std::wstring_view pattern, std::wstring_view name) {
    size_t p = 0, n = 0;
    // starP is the last '*' seen and starN the name position it was last tried at; on a mismatch
    // the star swallows one more character and matching resumes after it.
    size_t starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == L'?' || platform::FoldAZ(pattern[p]) ==
                                                                    platform::FoldAZ(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::wstring_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" takes "abc".
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

// The length of a regular file we may read; false for a folder, a file we
// cannot open, or anything else.
bool RegularFileLength(const std::wstring& path, long long& length) {
    const std::optional<std::string> native = platform::NativePath(path);
    if (!native) {
        return false;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat on the opened
    // descriptor checks the very file that was opened.
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        return false;
    }
    length = static_cast<long long>(st.st_size);
    return true;
}

}  // namespace

bool FileFilterMatches(const FileFilter& filter, std::wstring_view fileName) {
    std::wstring_view patterns = filter.patterns;
    while (true) {
        // Patterns are split at ';' one by one; the piece after the last ';' (or the whole string
        // when there is none) ends the loop.
        const size_t end = patterns.find(L';');
        const std::wstring_view pattern = patterns.substr(0, end);
        // "*.*" is taken outright because WildcardMatches would require a dot, so a name such as
        // "README" would fail it.
        if (pattern == L"*.*" || WildcardMatches(pattern, fileName)) {
            return true;
        }
        if (end == std::wstring_view::npos) {
            return false;
        }
        patterns.remove_prefix(end + 1);
    }
}

const platform::DialogTemplate& PreviewPanelTemplate() {
    using platform::ItemKind;
    static const platform::DialogTemplate kTemplate{
        129,
        279,
        142,
        false,
        false,
        L"",
        {
            {1002, ItemKind::GroupBox, L"Image Information / Preview", 4, 0, 270, 136, false},
            {kPreviewId, ItemKind::OwnerDrawnButton, L"", 139, 14, 126, 113, false},
            {kShowPreviewId, ItemKind::CheckBox, L"Show preview", 10, 121, 123, 10, true},
            {1003, ItemKind::Static, L"Resolution", 15, 19, 55, 8, false},
            {1004, ItemKind::Static, L"ColorDepth", 15, 32, 55, 8, false},
            {1005, ItemKind::Static, L"FileSize", 15, 45, 55, 8, false},
            {kResolutionValueId, ItemKind::Static, L":", 71, 19, 59, 8, false},
            {kColorDepthValueId, ItemKind::Static, L":", 71, 32, 59, 8, false},
            {kFileSizeValueId, ItemKind::Static, L":", 71, 45, 59, 8, false},
        }};
    return kTemplate;
}

CExtendedFileDialog::CExtendedFileDialog(bool multiSelect) : m_multiSelect(multiSelect) {
    LanguageTable.SetDefaultText(5000, L"Select the image you want to use for the cover");
    LanguageTable.SetDefaultText(5006, L"All Supported Graphic Formats");
    LanguageTable.SetDefaultText(5007, L"All Files");
    m_title = GetText(5000);
    // TIFF is not offered: nothing in the program reads it.
    m_filter = {
        {GetText(5006), L"*.png;*.gif;*.jpg;*.jpeg;*.bmp"},
        {L"CompuServe Graphics Interchange (*.gif)", L"*.gif"},
        {L"JPEG (*.jpg; *.jpeg)", L"*.jpg;*.jpeg"},
        {L"Portable Network Graphics (*.png)", L"*.png"},
        {L"Windows or OS/2 Bitmap (*.bmp)", L"*.bmp"},
        {GetText(5007) + L" (*.*)", L"*.*"},
    };
    m_initialFolder = GetSettingString(L"Paths", L"LastUsed", L"");
    // Each panel control gets its own FileDialogItem, whose text and check state the chooser reads
    // and writes.
    for (const platform::DialogItem& item : PreviewPanelTemplate().items) {
        m_items.emplace_back(item);
    }
    m_preview.SetId(kPreviewId);
}

int CExtendedFileDialog::DoModal() {
    // Cleared first so that a dialog run twice never returns the previous run's files.
    m_paths.clear();
    FileChooser& chooser = CurrentFileChooser();
    m_chooser = &chooser;
    const int result = chooser.Run(*this, m_paths);
    m_chooser = nullptr;
    // The panel is gone: its picture is not held while the caller reads the
    // chosen file, so that a cover is decoded once at a time.
    ClearImage(m_preview.m_image);
    // An OK with no path counts as a cancel, and the list is emptied then, so GetPathName gives an
    // empty string.
    if (result != platform::kIdOk || m_paths.empty()) {
        m_paths.clear();
        return platform::kIdCancel;
    }
    return platform::kIdOk;
}

std::wstring CExtendedFileDialog::GetPathName() const {
    return m_paths.empty() ? std::wstring() : m_paths.front();
}

FileDialogItem* CExtendedFileDialog::Item(int id) {
    for (FileDialogItem& item : m_items) {
        if (item.m_item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

const FileDialogItem* CExtendedFileDialog::Item(int id) const {
    return const_cast<CExtendedFileDialog*>(this)->Item(id);
}

bool CExtendedFileDialog::IsChecked() const {
    const FileDialogItem* box = Item(kShowPreviewId);
    return box && box->m_checked;
}

void CExtendedFileDialog::SetChecked(bool checked) {
    if (FileDialogItem* box = Item(kShowPreviewId)) {
        box->m_checked = checked;
    }
}

bool CExtendedFileDialog::OnInitDialog() {
    static constexpr struct {
        int textId;
        int controlId;
    } kTranslations[] = {{5001, 1002}, {5002, 1003}, {5003, 1004}, {5004, 1005}, {5005, 1028}};
    for (const auto& t : kTranslations) {
        if (FileDialogItem* item = Item(t.controlId)) {
            SetWindowTextById(*item, t.textId);
        }
    }
    // The preview is on unless the setting holds 0; OnDestroy writes the state back.
    SetChecked(GetSettingInt(L"Options", L"ShowPreview", 1) != 0);
    return true;
}

void CExtendedFileDialog::OnFileNameChange() {
    if (IsChecked()) {
        ShowImageInfo();
    }
}

void CExtendedFileDialog::OnShowPreview() {
    if (IsChecked()) {
        ShowImageInfo();
    }
}

void CExtendedFileDialog::OnDestroy() {
    SetSettingInt(L"Options", L"ShowPreview", IsChecked() ? 1 : 0);
}

void CExtendedFileDialog::ShowImageInfo() {
    std::wstring resolution = L":";
    std::wstring fileSize = L":";
    std::wstring colorDepth = L":";
    // Empty outside DoModal, and empty from the GTK chooser when nothing or several entries are
    // selected; such paths fall to the else branch.
    const std::wstring path = m_chooser ? m_chooser->CurrentPath() : std::wstring();
    long long length = 0;
    // Whatever cannot be shown leaves the preview empty too, so that the
    // picture and the lines always speak of the same file.
    if (RegularFileLength(path, length) && m_preview.LoadImageFile(path)) {
        resolution = platform::Format(L": %d x %d pixels", ImagePixelWidth(m_preview.m_image),
                                      ImagePixelHeight(m_preview.m_image));
        // Whole kilobytes, rounded down: 1,536,000 bytes gives 1500 KB.
        fileSize = platform::Format(L": %d KB", length / 1024);
        colorDepth = platform::Format(L": %d bits per pixel", ImageBitDepth(m_preview.m_image));
    } else {
        // The preview keeps the path but no picture, and is redrawn empty.
        m_preview.m_path = path;
        ClearImage(m_preview.m_image);
        m_preview.Invalidate();
    }
    Item(kResolutionValueId)->SetText(resolution);
    Item(kFileSizeValueId)->SetText(fileSize);
    Item(kColorDepthValueId)->SetText(colorDepth);
}

std::optional<std::wstring> ChooseImageFile() {
    // Single selection, so GetPathName is the one chosen file.
    CExtendedFileDialog dialog(false);
    if (dialog.DoModal() != platform::kIdOk) {
        return std::nullopt;
    }
    return dialog.GetPathName();
}
