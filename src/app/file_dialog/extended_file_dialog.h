// The image file dialog: the system's file chooser for the picture formats
// the program reads, opening in the folder of the last image used, with our
// panel below the file list (template 129): a preview of the selected file,
// its resolution, file size and colour depth, and the "Show preview" check
// box remembered as "Options"/"ShowPreview".
//
// Callers build it on the stack, run DoModal() and, on kIdOk, read
// GetPathName() (one file) or GetPathNames() (several, with multiSelect).
// The dialog writes no folder back; the caller stores "Paths"/"LastUsed".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/file_dialog/file_dialog_preview.h"
#include "platform/text/window_text.h"
#include "platform/ui/dialog_template.h"

// One line of the filter list: its label and patterns ("*.jpg;*.jpeg").
struct FileFilter {
    std::wstring label;
    std::wstring patterns;
};

// True when `fileName` (a name without folder) matches one of the filter's
// patterns; "*" and "?" are wildcards, A-Z case is ignored and "*.*" takes
// every name.
bool FileFilterMatches(const FileFilter& filter, std::wstring_view fileName);

// The panel of the dialog, template 129 in dialog units.
const platform::DialogTemplate& PreviewPanelTemplate();

// One control of the panel as the dialog and the chooser see it: its
// caption and, for the check box 1028, its state.
class FileDialogItem final : public platform::WindowText {
  public:
    explicit FileDialogItem(const platform::DialogItem& item)
        : m_item(item), m_text(item.caption) {}
    std::wstring GetText() const override { return m_text; }
    void SetText(std::wstring text) override { m_text = std::move(text); }

    platform::DialogItem m_item;
    std::wstring m_text;
    bool m_checked = false;
};

class FileChooser;

class CExtendedFileDialog {
  public:
    // Sets the English texts 5000, 5006 and 5007 anew, then takes the title,
    // the filter list and the first folder ("Paths"/"LastUsed").
    explicit CExtendedFileDialog(bool multiSelect);

    // Runs the current file chooser: kIdOk when files were chosen. The
    // preview's picture is released when it returns.
    int DoModal();
    // The chosen file; the first one when several were chosen.
    std::wstring GetPathName() const;
    // Every chosen file, in the chooser's order.
    const std::vector<std::wstring>& GetPathNames() const { return m_paths; }

    // What the chooser shows.
    const std::wstring& Title() const { return m_title; }
    const std::vector<FileFilter>& Filters() const { return m_filter; }
    const std::wstring& InitialFolder() const { return m_initialFolder; }
    bool MultiSelect() const { return m_multiSelect; }
    std::vector<FileDialogItem>& PanelItems() { return m_items; }
    // The panel control `id`; nullptr when the panel has none.
    FileDialogItem* Item(int id);
    const FileDialogItem* Item(int id) const;
    // The state of the check box "Show preview".
    bool IsChecked() const;
    void SetChecked(bool checked);

    // Called by the chooser (see FileChooser::Run).
    bool OnInitDialog();
    void OnFileNameChange();
    void OnShowPreview();
    void OnDestroy();
    // Refreshes the preview and the three value lines from the selection.
    void ShowImageInfo();

    CPreview m_preview;
    std::wstring m_initialFolder;
    std::vector<FileFilter> m_filter;

  private:
    std::wstring m_title;
    bool m_multiSelect = false;
    std::vector<FileDialogItem> m_items;
    std::vector<std::wstring> m_paths;
    FileChooser* m_chooser = nullptr;  // while DoModal runs
};

// One picture file chosen in the image file dialog; nothing when the user
// cancels.
std::optional<std::wstring> ChooseImageFile();
