// A dialog run modally on the display, a step of the test's own called on a
// timer until the step ends it, or a deadline does.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

#include "platform/ui/dialog.h"

namespace dialog_testing {

// What RunModalWithSteps gives when the deadline ended the dialog.
constexpr int kDeadlinePassed = -5;

// Runs `dialog` modally with `step` called every `interval` until the step
// ends it; kDeadlinePassed when `deadline` passed first (make it generous: a
// loaded machine draws slowly, never wrongly). The step runs below the
// redraws' priority, so that a screenshot every round never keeps the
// windows from being drawn.
inline int RunModalWithSteps(platform::Dialog& dialog, std::chrono::milliseconds interval,
                             std::chrono::seconds deadline, std::function<void()> step) {
    const guint stepSource = g_timeout_add_full(
        G_PRIORITY_LOW, static_cast<guint>(interval.count()),
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_CONTINUE;
        },
        &step, nullptr);
    const guint deadlineSource = g_timeout_add_seconds(
        static_cast<guint>(deadline.count()),
        [](gpointer data) -> gboolean {
            static_cast<platform::Dialog*>(data)->EndDialog(kDeadlinePassed);
            return G_SOURCE_REMOVE;
        },
        &dialog);
    const int result = dialog.DoModal();
    g_source_remove(stepSource);
    if (result != kDeadlinePassed) {
        g_source_remove(deadlineSource);
    }
    return result;
}

}  // namespace dialog_testing
