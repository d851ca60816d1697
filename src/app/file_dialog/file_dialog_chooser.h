// The system's file-open dialog as the image file dialog drives it. The
// program uses GTK's file chooser (GtkFileChooserDialog); tests put in one
// of their own so that they can answer it without a display.
#pragma once

#include <string>
#include <vector>

class CExtendedFileDialog;

class FileChooser {
  public:
    virtual ~FileChooser() = default;

    // Shows the chooser for `dialog` modally: its Title(), Filters() (the
    // first selected), InitialFolder() (empty: the chooser's choice), one
    // file or several (MultiSelect()), and its panel (PanelItems() and
    // m_preview). The chooser calls, on the user-interface thread:
    // dialog.OnInitDialog() once before it is shown; OnFileNameChange() at
    // each change of the selection; SetChecked() and OnShowPreview() when
    // the user clicks the check box; OnDestroy() once when it closes, what
    // ever the result. After each call it shows the panel's texts anew.
    // Chosen files go into `paths`; the result is kIdOk when files were
    // chosen, else kIdCancel.
    virtual int Run(CExtendedFileDialog& dialog, std::vector<std::wstring>& paths) = 0;

    // While it runs: the path of the one selected entry (a file or a
    // folder); empty when nothing or several are selected.
    virtual std::wstring CurrentPath() = 0;
};

// The chooser every CExtendedFileDialog runs: GTK's unless SetFileChooser
// gave another (nullptr gives GTK's back).
FileChooser& CurrentFileChooser();
void SetFileChooser(FileChooser* chooser);
