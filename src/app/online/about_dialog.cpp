/*
 * Runs the About dialog: it binds and translates its labels, makes the site and mail labels into
 * links, shows the stored cover sites and builds a donation address from the chosen amount. Check
 * for Updates fetches the home page on a worker thread that posts its answer to the UI thread
 * through a weak handle to the window. ShowCheckAnswer joins that thread, and the answer box waits
 * on a timer until this dialog is the innermost modal one. StopCheck cancels and joins the worker
 * and runs from both OnDestroy and the destructor.
 */
#include "app/online/about_dialog.h"

#include "app/online/about_check.h"
#include "app/online/about_dialog_template.h"
#include "app/online/about_ids.h"
#include "app/online/http_downloads.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/message_box.h"
#include "controls/palette.h"
#include "platform/net/site_settings.h"
#include "platform/text/format.h"
#include "platform/ui/loop.h"
#include "platform/ui/notify.h"
#include "platform/ui/open_link.h"

const wchar_t* const kDonationAppeal =
    L"Plakato is free and made in our spare time. If it saves you time, a small donation "
    L"helps us keep it going and add what you ask for. Thank you!";

namespace {

using namespace about_id;

// Label ids in the order of m_labels.
constexpr std::array<int, 13> kLabelIds = {
    kWebsiteCaption, kWebsite,    kMailCaption,  kMail,  kVersionCaption,
    kVersion,        kAppeal,     kBuildCaption, kBuild, kAmountCaption,
    kCoversCaption,  kCoverSite1, kCoverSite2,
};

// Pairs a language-table text id with the control that shows it; OnInitDialog skips any control
// the template lacks.
struct Translation {
    int textId;
    int controlId;
};
constexpr Translation kTranslations[] = {
    {2500, kTitle},         {2501, kCheckForUpdates}, {2502, kWebsiteCaption},
    {2503, kMailCaption},   {2504, kVersionCaption},  {2505, kBuildCaption},
    {2506, kCoversCaption}, {2507, kAmountCaption},
};

// The selected index also picks DonationAmounts[i] and the currency: indices 0 to 2 give EUR, the
// rest USD.
constexpr const wchar_t* kAmountItems[] = {L"1 Euro",   L"5 Euro",    L"10 Euro", L"1 Dollar",
                                           L"5 Dollar", L"10 Dollar", L"Other..."};

constexpr int kAnswerTimer = 1;

bool IsWebLink(const std::wstring& link) {
    auto startsWith = [&](std::wstring_view prefix) {
        if (link.size() < prefix.size()) {
            return false;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            wchar_t c = link[i];
            if (c >= L'A' && c <= L'Z') {
                c = static_cast<wchar_t>(c - L'A' + L'a');
            }
            if (c != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    return (startsWith(L"http://") || startsWith(L"https://")) && platform::IsOpenableLink(link);
}

// A cover site from the update page: a link only when it is a web address.
void ShowCoverSite(CModernUILabel& label, const std::wstring& link) {
    if (link.empty()) {
        return;
    }
    label.SetText(link);
    label.Invalidate();
    if (IsWebLink(link)) {
        label.SetHyperlink(link.c_str());
    }
}

void ShowBox(int titleId) {
    CModernUIMessageBox box(nullptr);
    box.SetType(0);
    box.SetTexts(GetText(titleId).c_str(), L"");
    box.DoModal();
}

}  // namespace

// Fills the format by hand: "%%" becomes "%", the first "%s" becomes the currency and the second
// the amount. Any further "%s", other escapes and a trailing "%" are copied as they stand. For
// example, "c=%s&a=%s&x=%s" with EUR and 5 gives "c=EUR&a=5&x=%s".
std::wstring DonationAddress(const std::wstring& format, const std::wstring& currency,
                             const std::wstring& amount) {
    std::wstring address;
    int filled = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%') {
                address += L'%';
                ++i;
                continue;
            }
            if (format[i + 1] == L's' && filled < 2) {
                address += filled == 0 ? currency : amount;
                ++filled;
                ++i;
                continue;
            }
        }
        address += format[i];
    }
    return address;
}

CAboutDialog::CAboutDialog() : CDarkDialog(AboutDialogTemplate(), nullptr) {}

CAboutDialog::~CAboutDialog() {
    StopCheck();
}

// A linear lookup in kLabelIds that returns nullptr for any other id, so callers pass only ids
// from that list.
CModernUILabel* CAboutDialog::Label(int id) {
    for (size_t i = 0; i < kLabelIds.size(); ++i) {
        if (kLabelIds[i] == id) {
            return &m_labels[i];
        }
    }
    return nullptr;
}

bool CAboutDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const Translation& t : kTranslations) {
        if (platform::Window* control = Child(t.controlId)) {
            SetWindowTextById(*control, t.textId);
        }
    }

    BindItem(m_closeButton, kClose);
    SetUpCloseButton(m_closeButton);
    BindItem(m_title, kTitle);
    for (size_t i = 0; i < kLabelIds.size(); ++i) {
        BindItem(m_labels[i], kLabelIds[i]);
    }

    CModernUILabel& website = *Label(kWebsite);
    website.m_isLink = true;
    website.m_textColor = palette::kLinkText;
    website.Invalidate();
    website.m_url = std::wstring(L"https://") + ProductWebHost + L"/index.htm";

    CModernUILabel& mail = *Label(kMail);
    mail.m_isLink = true;
    mail.m_textColor = palette::kLinkText;
    mail.Invalidate();
    mail.m_url = std::wstring(L"mailto:") + ContactMailAddress;

    // ProgramVersion counts hundredths, so 215 shows as "V2.15".
    Label(kVersion)->SetText(platform::Format(L"V%0.2f", ProgramVersion / 100.0));

    // Ten points whatever the screen's font divisor says.
    CModernUILabel& appeal = *Label(kAppeal);
    appeal.m_fontSize = 100;
    appeal.m_fontName = L"Segoe UI";
    appeal.RecreateFont();
    appeal.m_wordWrap = true;
    appeal.SetText(kDonationAppeal);

    Label(kBuild)->SetText(platform::Format(L"%s - %s", L"" __DATE__, L"" __TIME__));

    ShowCoverSite(*Label(kCoverSite1), CoverLink1);
    ShowCoverSite(*Label(kCoverSite2), CoverLink2);

    BindItem(m_checkButton, kCheckForUpdates);
    m_checkButton.m_accent = false;
    m_checkButton.Invalidate();

    BindItem(m_amountCombo, kAmountCombo);
    for (const wchar_t* item : kAmountItems) {
        m_amountCombo.m_items.push_back(item);
    }
    // Index 4, "5 Dollar", is selected only when the list reaches that far.
    if (m_amountCombo.m_items.size() > 4) {
        m_amountCombo.m_curSel = 4;
    }
    m_amountCombo.Invalidate();

    BindItem(m_icon, kIcon);
    m_icon.LoadResourceImage(L"IDP_PLAKATO_ICON");
    BindItem(m_donateImage, kDonateImage);
    m_donateImage.LoadResourceImage(L"IDP_PAYPAL_LOGO");
    // The hand cursor only: a press opens nothing but the donation address.
    m_donateImage.m_isLink = true;
    m_donateImage.SetText(L"");
    BindItem(m_cardsImage, kCardsImage);
    return true;
}

// Only clicks on Close, Check for Updates and the donate image are handled here; everything else
// goes to CDarkDialog.
void CAboutDialog::OnCommand(int id, int code, platform::Window& from) {
    if (code == platform::kClicked) {
        switch (id) {
            case kClose:
                OnCloseButton();
                return;
            case kCheckForUpdates:
                OnCheckForUpdates();
                return;
            case kDonateImage:
                OnDonate();
                return;
            default:
                break;
        }
    }
    CDarkDialog::OnCommand(id, code, from);
}

void CAboutDialog::OnCloseButton() {
    EndDialog(platform::kIdOk);
}

void CAboutDialog::OnDonate() {
    const int i = m_amountCombo.m_curSel;
    // DonationAmounts may be shorter than the combo list; an index past its end, no selection or
    // an empty DonateLink opens nothing.
    if (i < 0 || static_cast<size_t>(i) >= DonationAmounts.size() || DonateLink.empty()) {
        return;
    }
    const std::wstring currency = i <= 2 ? L"EUR" : L"USD";
    const std::wstring address = DonationAddress(DonateLink, currency, DonationAmounts[i]);
    // The format comes from a web page: only a web address may open.
    if (IsWebLink(address)) {
        platform::OpenLink(address);
    }
}

void CAboutDialog::OnCheckForUpdates() {
    // One check at a time; a second press while one runs does nothing.
    if (m_check.joinable()) {
        // m_check stays joinable after the worker ends until ShowCheckAnswer joins it, so presses
        // made before the answer arrives are ignored too.
        return;
    }
    // The dialog owns the client and the worker gets a raw pointer; StopCheck cancels and joins
    // before the dialog and this member go away.
    m_checkClient = std::make_unique<platform::HttpClient>();
    platform::HttpClient* client = m_checkClient.get();
    const std::wstring url = std::wstring(L"https://") + ProductWebHost + L"/index.htm";
    const int programVersion = ProgramVersion;
    std::weak_ptr<platform::Window*> self = WeakSelf();
    m_check = std::thread([url, programVersion, client, self] {
        // 0 for the failure box; nothing when the page names no version.
        std::optional<int> title;
        std::wstring page;
        // The title becomes 0 through the callback, or the result of HomePageAnswer when the fetch
        // returns true.
        if (FetchUrlText(url, page, kHomePageLimit, client, [&] { title = 0; })) {
            title = HomePageAnswer(page, programVersion);
        }
        // A cancelled check posts nothing, and StopCheck then does the join itself.
        if (client->IsCancelled()) {
            return;
        }
        // The weak handle is locked on the UI thread, so an answer for a dialog that is already
        // gone is dropped.
        platform::PostToUi([self, title] {
            if (auto alive = self.lock(); alive && *alive) {
                static_cast<CAboutDialog*>(*alive)->ShowCheckAnswer(title);
            }
        });
    });
}

void CAboutDialog::ShowCheckAnswer(std::optional<int> titleId) {
    // The thread has done its work; the next press may check again.
    if (m_check.joinable()) {
        m_check.join();
    }
    // The thread is joined even when nothing is shown: when the dialog is closing or the page
    // named no version.
    if (!IsRunning() || !titleId) {
        return;
    }
    m_pendingAnswer = titleId;
    // OnTimer is called directly to try showing the answer at once; when this dialog is not
    // innermost, OnTimer arms the retry timer itself.
    OnTimer(kAnswerTimer);
}

void CAboutDialog::OnTimer(int timerId) {
    if (timerId != kAnswerTimer || !m_pendingAnswer) {
        return;
    }
    // Over this dialog, not over a list or box that is open on it.
    if (!platform::IsInnermostModal(*this)) {
        // Retried every 100 ms until any box or list opened over this dialog has closed.
        SetTimer(kAnswerTimer, 100);
        return;
    }
    KillTimer(kAnswerTimer);
    const int titleId = *m_pendingAnswer;
    m_pendingAnswer.reset();
    // A 0 from a failed fetch becomes text 4009; otherwise the 4006 or 4008 from HomePageAnswer is
    // shown.
    ShowBox(titleId == 0 ? 4009 : titleId);
}

// Cancelling first lets the worker see IsCancelled and skip its post. Clearing the pending answer
// keeps a later timer tick from showing a box. The destructor's call, after OnDestroy's, finds the
// thread already joined.
void CAboutDialog::StopCheck() {
    if (m_checkClient) {
        m_checkClient->Cancel();
    }
    if (m_check.joinable()) {
        m_check.join();
    }
    m_pendingAnswer.reset();
}

void CAboutDialog::OnDestroy() {
    StopCheck();
    CDarkDialog::OnDestroy();
}
