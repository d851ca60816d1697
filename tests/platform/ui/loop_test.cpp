/*
 * Tests of the event loop run under an OffscreenHost. Recorder windows append each command and
 * timer that reaches them to a shared log, and each test checks that log after running the loop,
 * either with RunUntilIdle or with single blocking g_main_context_iteration calls. Order is the
 * point throughout: a sent command is logged before the sender's next line, while a posted one is
 * logged only once the loop runs.
 */
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ui/loop.h"
#include "platform/ui/offscreen_host.h"
#include "recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(Notifications, SentBeforeReturnPostedByTheLoopInOrder) {
    OffscreenHost host;
    std::vector<std::string> log;
    Recorder parent(&log, "parent");
    Recorder child(&log, "child");
    parent.CreateTopLevel(nullptr, Rect::from_size(0, 0, 100, 100), {});
    child.CreateChild(parent, 7, Rect::from_size(0, 0, 10, 10));

    // Both posts only queue. The send below is delivered at once, so its entry "parent command 7
    // 0" comes before "returned". The queued pair then arrives in the order posted, logged with
    // codes 9 and 1.
    child.PostCommand(kSelEndOk);
    child.PostCommand(kSelChange);
    child.SendCommand(kClicked);
    log.push_back("returned");
    RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("parent command 7 0", "returned", "parent command 7 9",
                                 "parent command 7 1"));
}

TEST(Notifications, PostedToAWindowThatIsGoneAreDropped) {
    OffscreenHost host;
    std::vector<std::string> log;
    Recorder parent(&log, "parent");
    parent.CreateTopLevel(nullptr, Rect::from_size(0, 0, 100, 100), {});
    {
        Recorder child(&log, "child");
        child.CreateChild(parent, 7, Rect::from_size(0, 0, 10, 10));
        // The child is destroyed at the end of this block, before the loop has run, so its queued
        // command has no window left to reach and the log stays empty.
        child.PostCommand(kClicked);
    }
    RunUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST(Notifications, WorkersHandWorkToTheUiThread) {
    OffscreenHost host;
    std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> ran = false;
    int answer = 0;
    std::thread worker([&] {
        // CallOnUi keeps the worker waiting until the lambda has run on the UI thread. It then
        // hands the lambda's 42 back as the worker's result.
        answer = CallOnUi<int>([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
            return 42;
        });
    });
    // Only this thread runs the UI side, so it must pump one blocking iteration at a time until
    // the lambda has set the flag.
    while (!ran) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // Joining before the checks makes the worker's write to answer visible here.
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(ranOn, uiThread);
}

TEST(Timers, RepeatUntilKilledAndDieWithTheWindow) {
    OffscreenHost host;
    std::vector<std::string> log;
    auto window = std::make_unique<Recorder>(&log, "w");
    window->CreateTopLevel(nullptr, Rect::from_size(0, 0, 10, 10), {});
    window->SetTimer(3, 1);
    // A single entry would not show repetition, so the loop waits for timer 3 to fire twice.
    while (log.size() < 2) {
        g_main_context_iteration(nullptr, TRUE);
    }
    EXPECT_THAT(log, ElementsAre("w timer 3", "w timer 3"));
    window->KillTimer(3);
    // Timer 4 is set and its window destroyed before the loop runs again. The unchanged count of 2
    // therefore shows that neither the killed timer nor the timer of the destroyed window fires.
    window->SetTimer(4, 0);
    window.reset();
    RunUntilIdle();
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace platform
