// The UI thread's loop: posted work, worker hand-over and modal runs.
#pragma once
#include <functional>
#include <future>
#include <memory>

namespace platform {

// Queues `work` for the UI thread's loop; delivered in order, also inside
// nested modal loops. Safe to call from any thread.
void PostToUi(std::function<void()> work);

// Runs `work` on the UI thread and waits for its answer. Only for worker
// threads: called on the UI thread it would wait for itself.
template <typename T>
T CallOnUi(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::future<T> answer = task->get_future();
    PostToUi([task] { (*task)(); });
    return answer.get();
}

class Window;

// Modal runs nest; work that must not pop up over another modal window asks
// which run is innermost. Each run marks itself with a scope for its length:
// our dialogs with their window, GTK's own dialogs (file chooser, print
// dialog) with nullptr.
class ModalRunScope {
  public:
    explicit ModalRunScope(const Window* window);
    ~ModalRunScope();
    ModalRunScope(const ModalRunScope&) = delete;
    ModalRunScope& operator=(const ModalRunScope&) = delete;

  private:
    const Window* outer_;
    bool outerSet_;
};

// True when `window`'s modal run is the innermost one that runs now.
bool IsInnermostModal(const Window& window);
// Whether a modal run runs now, and the window of the innermost one
// (nullptr for one of GTK's own dialogs).
bool AnyModalRuns();
const Window* InnermostModalWindow();

// Runs `work` on a worker thread and returns when it is done. Meanwhile the
// UI thread's loop goes on: windows repaint and posted work is delivered,
// while the main window takes no input (disabled, with the busy cursor), as
// under a modal run, so that nothing the work reads is changed under it.
// `work` never touches windows. Without a host it simply runs here.
void RunOffUi(const std::function<void()>& work);

// Delivers what is queued now; true when anything was delivered. The loop
// does this by itself; tests call it to settle.
bool DeliverPosted();

// Runs the loop until `done` returns true or nothing is left to do that could
// change it (tests only; never blocks on an empty loop).
void RunUntilIdle();

}  // namespace platform
