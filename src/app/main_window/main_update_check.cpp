// The main window's side of the update check: the worker's steps wait here
// until this window's own loop is the innermost one, and none runs once the
// window is being destroyed.
#include <cstdlib>

#include "app/online/http_downloads.h"
#include "app/main_window/main_dialog.h"
#include "app/online/updater_start.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "controls/message_box.h"
#include "platform/ui/loop.h"

namespace {

constexpr int kUpdateStepTimer = 17;

void ShowUpdaterFailure(const std::wstring& reason) {
    CModernUIMessageBox box(nullptr);
    box.SetType(0);
    box.SetTexts(L"The updater could not be started.", reason.c_str());
    box.DoModal();
}

}  // namespace

void CMainDialog::StartUpdateCheck() {
    if (OptCheckForUpdates == 0 || m_pUpdateThread.joinable()) {
        return;
    }
#ifdef PLAKATO_TEST_HOOKS
    // Test builds check only against a loopback server: a test that set
    // none reaches no one.
    if (!std::getenv("PLAKATO_TEST_HTTPS_PORT")) {
        return;
    }
#endif
    const UpdateCheckConfig config = MakeUpdateCheckConfig();
    m_updateClient = std::make_unique<platform::HttpClient>();
    platform::HttpClient* client = m_updateClient.get();
    // Taken here, on the UI thread; each step checks it there again.
    std::weak_ptr<platform::Window*> self = WeakSelf();
    m_pUpdateThread = std::thread([config, client, self] {
        UpdateCheckThread(config, *client, [self](UpdateStep step) {
            platform::PostToUi([self, step = std::move(step)]() mutable {
                if (auto alive = self.lock(); alive && *alive) {
                    static_cast<CMainDialog*>(*alive)->QueueUpdateStep(std::move(step));
                }
            });
        });
    });
}

void CMainDialog::StopUpdateCheck() {
    m_updateStepsClosed = true;
    m_updateSteps.clear();
    if (m_updateClient) {
        m_updateClient->Cancel();
    }
    if (m_pUpdateThread.joinable()) {
        m_pUpdateThread.join();
    }
}

void CMainDialog::QueueUpdateStep(UpdateStep step) {
    if (m_updateStepsClosed) {
        return;
    }
    m_updateSteps.push_back(std::move(step));
    RunUpdateSteps();
}

void CMainDialog::RunUpdateSteps() {
    if (m_runningUpdateSteps) {
        return;
    }
    m_runningUpdateSteps = true;
    while (!m_updateSteps.empty() && !m_updateStepsClosed && IsRunning() &&
           platform::IsInnermostModal(*this)) {
        const UpdateStep step = std::move(m_updateSteps.front());
        m_updateSteps.pop_front();
        RunUpdateStep(step);
    }
    m_runningUpdateSteps = false;
    // A step that came while another window ran modally is tried again
    // shortly, until that window has closed.
    if (m_updateSteps.empty() || m_updateStepsClosed) {
        KillTimer(kUpdateStepTimer);
    } else if (IsCreated()) {
        SetTimer(kUpdateStepTimer, 100);
    }
}

void CMainDialog::OnTimer(int timerId) {
    if (timerId == kUpdateStepTimer) {
        RunUpdateSteps();
    }
}

void CMainDialog::RunUpdateStep(const UpdateStep& step) {
    switch (step.kind) {
        case UpdateStep::Kind::FailureBox:
            ShowFetchFailureBox();
            break;
        case UpdateStep::Kind::StoreLinks:
            CoverLink1 = step.coverLink1;
            CoverLink2 = step.coverLink2;
            DonateLink = step.donateLink;
            break;
        case UpdateStep::Kind::OfferUpdate:
            OfferUpdate();
            break;
        case UpdateStep::Kind::FirstRunAbout:
            OnAbout();
            break;
    }
}

void CMainDialog::OfferUpdate() {
    CModernUIMessageBox box(nullptr);
    box.SetType(4);
    box.SetTexts(::GetText(4006).c_str(), ::GetText(4007).c_str());
    if (box.DoModal() != 6 || m_updateStepsClosed || !IsRunning()) {
        return;
    }
    const UpdaterStart start =
        StartUpdater(GetAppFolder() + L"/Brisko2", ProgramVersion, IsInstalled());
    if (!start.pid) {
        // Nothing was started: the program keeps running.
        ShowUpdaterFailure(start.error);
        return;
    }
    if (!start.elevated || *start.pid == 0) {
        OnOK();
        return;
    }
    // pkexec asks for the administrator first; the window closes once the
    // updater runs, and stays when the answer is no.
    std::weak_ptr<platform::Window*> self = WeakSelf();
    auto mainWindow = [self]() -> CMainDialog* {
        auto alive = self.lock();
        auto* dialog = alive && *alive ? static_cast<CMainDialog*>(*alive) : nullptr;
        return dialog && !dialog->m_updateStepsClosed && dialog->IsRunning() ? dialog : nullptr;
    };
    WatchElevation(
        *start.pid,
        [mainWindow] {
            if (CMainDialog* dialog = mainWindow()) {
                dialog->OnOK();
            }
        },
        [mainWindow](const std::wstring& reason) {
            if (mainWindow()) {
                ShowUpdaterFailure(reason);
            }
        });
}
