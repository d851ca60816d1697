/*
 * Runs a job on a worker thread while the UI thread keeps turning its loop inside a modal scope
 * with no window. For the duration, the main window's top level is disabled and the wait cursor is
 * shown; both are restored afterwards. The worker sets done under the mutex, notifies the waiter
 * and wakes the main context, so a blocking loop iteration returns.
 */
#include <glib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/ui/dialog.h"
#include "platform/ui/host.h"
#include "platform/ui/loop.h"
#include "platform/ui/window.h"

namespace platform {

void RunOffUi(const std::function<void()>& work) {
    if (!HasHost()) {
        work();
        return;
    }
    Host& host = CurrentHost();
    Window* main = MainWindow();
    Window* top = main && main->IsCreated() ? &main->TopLevel() : nullptr;
    // The window is re-enabled afterwards only if it was enabled before, so one that was already
    // disabled stays that way.
    const bool wasEnabled = top && top->IsEnabled();
    if (wasEnabled)
        top->Enable(false);
    Window::SetCursor(Cursor::Wait);

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread worker([&] {
        work();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        g_main_context_wakeup(nullptr);  // a loop waiting for events looks again
    });
    {
        ModalRunScope run(nullptr);
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (done)
                    break;
            }
            // A host whose loop never waits (off-screen) waits here instead.
            if (!host.RunModalIteration()) {
                std::unique_lock lock(mutex);
                // The wait is bounded at 5 ms, so the host's loop still gets turned regularly
                // while the worker runs.
                finished.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; });
            }
        }
    }
    // The join follows the loop's end, by which time the worker has set done and is finishing.
    worker.join();

    if (wasEnabled)
        top->Enable(true);
    Window::SetCursor(Cursor::Arrow);
}

}  // namespace platform
