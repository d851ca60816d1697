/*
 * Queues work for the UI thread behind a single GLib idle source and tracks nested modal runs.
 * PostToUi appends under a mutex and attaches a source only when none is pending. DeliverOne then
 * runs one item per dispatch until the queue is empty, when it clears the flag and removes itself.
 * DeliverPosted drains the same queue directly. The modal state is a chain kept by ModalRunScope
 * objects, each of which saves the outer values and restores them when it ends.
 */
#include "platform/ui/loop.h"

#include <glib.h>

#include <deque>
#include <mutex>

namespace platform {
namespace {

std::mutex queueMutex;
std::deque<std::function<void()>> queue;
// True while an idle source is attached; read and written only under queueMutex.
bool sourcePending = false;

// The UI thread's innermost modal run, and whether one runs at all.
const Window* innermostModal = nullptr;
bool anyModal = false;

gboolean DeliverOne(gpointer) {
    std::function<void()> work;
    {
        std::lock_guard lock(queueMutex);
        if (queue.empty()) {
            // The flag is cleared under the same lock that PostToUi checks, so work posted after
            // this point attaches a fresh source.
            sourcePending = false;
            return G_SOURCE_REMOVE;
        }
        work = std::move(queue.front());
        queue.pop_front();
    }
    work();
    return G_SOURCE_CONTINUE;
}

}  // namespace

void PostToUi(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
    if (sourcePending) {
        return;
    }
    sourcePending = true;
    // The source may recurse so that a handler that runs a modal loop still
    // gets the notifications posted after its own.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(source, TRUE);
    g_source_set_callback(source, DeliverOne, nullptr, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

// Scopes must end in the reverse order of their start, as stack objects do, or the restored outer
// values would be wrong.
ModalRunScope::ModalRunScope(const Window* window) : outer_(innermostModal), outerSet_(anyModal) {
    innermostModal = window;
    anyModal = true;
}

ModalRunScope::~ModalRunScope() {
    innermostModal = outer_;
    anyModal = outerSet_;
}

bool IsInnermostModal(const Window& window) {
    return anyModal && innermostModal == &window;
}

bool AnyModalRuns() {
    return anyModal;
}

const Window* InnermostModalWindow() {
    return anyModal ? innermostModal : nullptr;
}

bool DeliverPosted() {
    bool any = false;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty()) {
                return any;
            }
            work = std::move(queue.front());
            queue.pop_front();
        }
        work();
        any = true;
    }
}

void RunUntilIdle() {
    // Dispatches without blocking until an iteration finds nothing to dispatch.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

}  // namespace platform
