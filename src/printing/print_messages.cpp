/*
 * Shows printing's messages to the user in the program's modal message box, each with type 0. The
 * two reports of unprinted pictures share one path: PictureNames turns the paths into a
 * comma-separated list of file names, and ShowUnprinted puts that list under the title text
 * kUnprintedPicturesText. A job failure adds its reason below the list.
 */
#include "printing/print_messages.h"

#include "config/language_table.h"
#include "controls/message_box.h"
#include "templates/image_helpers.h"

void MessageBoxPrintHooks::ShowPrintAreaWarning() {
    std::wstring title = GetText(4004);
    std::wstring message = GetText(4005);
    CModernUIMessageBox box;
    box.SetTexts(title.c_str(), message.c_str());
    box.SetType(0);
    box.DoModal();
}

void MessageBoxPrintHooks::ReportPreviewFailure(const std::wstring& reason) {
    CModernUIMessageBox box;
    box.SetTexts(L"The print preview cannot be shown.", reason.c_str());
    box.SetType(0);
    box.DoModal();
}

namespace {

// The pictures' file names on the box's one line for them: the first few
// stand for all.
std::wstring PictureNames(const std::vector<std::wstring>& paths) {
    // Paths beyond the eighth are not named: with 10 paths the list holds the first 8 file names
    // and ends in ", ...", while 8 or fewer paths get no ellipsis.
    constexpr size_t kNamed = 8;
    std::wstring names;
    for (size_t i = 0; i < paths.size() && i < kNamed; ++i) {
        if (i > 0)
            names += L", ";
        names += GetFileNamePart(paths[i]);
    }
    if (paths.size() > kNamed)
        names += L", ...";
    return names;
}

void ShowUnprinted(const std::wstring& message) {
    const std::wstring title = GetText(kUnprintedPicturesText);
    CModernUIMessageBox box;
    box.SetTexts(title.c_str(), message.c_str());
    box.SetType(0);
    box.DoModal();
}

}  // namespace

void MessageBoxPrintHooks::ReportUnprintedPictures(const std::vector<std::wstring>& paths) {
    ShowUnprinted(PictureNames(paths));
}

void MessageBoxPrintHooks::ReportJobFailure(const std::vector<std::wstring>& paths,
                                            const std::wstring& reason) {
    const std::wstring names = PictureNames(paths);
    // With an empty path list the box shows only the reason, so no blank first line comes before
    // it.
    ShowUnprinted(names.empty() ? reason : names + L"\n" + reason);
}
