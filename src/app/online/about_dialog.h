// The About dialog: the product's links, its version and build, the two
// cover sites, the donation appeal and a check of the home page for a newer
// version. The check reads the page on a worker thread, so the dialog keeps
// answering; closing the dialog cancels it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/dialogs/dark_dialog.h"
#include "controls/combo_box.h"
#include "controls/header_control.h"
#include "controls/image_container.h"
#include "controls/modern_ui_button.h"
#include "controls/modern_ui_label.h"
#include "platform/net/http_client.h"

class CAboutDialog : public CDarkDialog {
  public:
    CAboutDialog();
    ~CAboutDialog() override;

    bool OnInitDialog() override;
    void OnCommand(int id, int code, platform::Window& from) override;
    void OnTimer(int timerId) override;
    void OnDestroy() override;

    void OnCloseButton();
    void OnCheckForUpdates();
    void OnDonate();

    // The label of control `id`, or null.
    CModernUILabel* Label(int id);

    CImageContainer m_icon;
    CImageContainer m_donateImage;
    CImageContainer m_cardsImage;
    CModernUIButton m_closeButton;
    CModernUIButton m_checkButton;
    CModernUIComboBox m_amountCombo;
    CHeaderControl m_title;
    std::array<CModernUILabel, 13> m_labels;

  private:
    // The home page check has ended: the title to show, 0 for the failure
    // box, nothing when the page named no version.
    void ShowCheckAnswer(std::optional<int> titleId);
    void StopCheck();

    std::thread m_check;
    std::unique_ptr<platform::HttpClient> m_checkClient;
    std::optional<int> m_pendingAnswer;
};

// The donation address: `format`'s first "%s" becomes `currency`, its
// second `amount`, each "%%" one "%"; everything else, a further "%s"
// included, stays as it is.
std::wstring DonationAddress(const std::wstring& format, const std::wstring& currency,
                             const std::wstring& amount);

// The appeal the dialog shows above the amounts.
extern const wchar_t* const kDonationAppeal;
