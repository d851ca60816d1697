/*
 * Tests of modal dialogs. TestDialog, built from kModalTemplate, binds its OK and Cancel buttons
 * when initialised and logs every command it receives. The Modal fixture makes an 800x600 main
 * window and registers it with SetMainWindow for the test's duration. Before calling DoModal, each
 * test hands OffscreenHost a step through ScriptModal, and the host runs that step inside the
 * modal run. There the step clicks, presses keys or calls EndDialog, and the test then checks
 * DoModal's result and the log. Nested runs are scripted by calling ScriptModal from within the
 * outer step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/loop.h"
#include "platform/ui/offscreen_host.h"
#include "recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Items are given in template units. The binding test expects OK's item (10, 70, 50, 14) to become
// the pixel rectangle (15, 114, 75, 23). The edit item 1000 is never bound, but it still counts
// among the dialog's three children.
const DialogTemplate kModalTemplate{
    .id = 900,
    .cx = 200,
    .cy = 100,
    .items = {{.id = kIdOk, .caption = L"OK", .x = 10, .y = 70, .cx = 50, .cy = 14},
              {.id = kIdCancel, .caption = L"Cancel", .x = 70, .y = 70, .cx = 50, .cy = 14},
              {.id = 1000, .kind = ItemKind::Edit, .x = 10, .y = 10, .cx = 100, .cy = 12}},
};

class TestDialog : public Dialog {
  public:
    // The log is not owned and must outlive the dialog. Nested tests point two dialogs at the same
    // log.
    TestDialog(std::vector<std::string>* log, Window* owner)
        : Dialog(kModalTemplate, owner), log_(log) {}
    std::function<void()> onInit;
    ButtonWindow ok, cancel;

    // The buttons are bound before onInit runs, so a hook already sees them as live windows.
    bool OnInitDialog() override {
        BindItem(ok, kIdOk);
        BindItem(cancel, kIdCancel);
        if (onInit) {
            onInit();
        }
        return true;
    }
    void OnCommand(int id, int code, Window& from) override {
        log_->push_back("dialog command " + std::to_string(id));
        // The base class's handling still runs after logging. The tests rely on this when a click
        // or key on OK or Cancel ends the run with that item's id.
        Dialog::OnCommand(id, code, from);
    }

  private:
    std::vector<std::string>* log_;
};

class Modal : public ::testing::Test {
  protected:
    // The main window exists and is registered before any dialog is made. A dialog with a null
    // owner is then disabled against, and centred on, this window.
    Modal() {
        main.CreateTopLevel(nullptr, Rect::from_size(0, 0, 800, 600), {});
        SetMainWindow(&main);
    }
    // The registration is cleared in the destructor body, which runs before the member main is
    // destroyed, so no dangling main window is left behind.
    ~Modal() override { SetMainWindow(nullptr); }

    OffscreenHost host{{1920, 1080}, 96};
    std::vector<std::string> log;
    Recorder main{&log, "main"};
};

TEST_F(Modal, ResultsOfButtonsAndKeys) {
    // OK is at (15, 114) .. Cancel at (105, 114) in dialog pixels.
    struct Case {
        std::function<void(Window&)> step;
        int result;
    };
    // OK covers x 15..90 and y 114..137 in dialog pixels. The click at (20, 120) therefore lands
    // on OK, and the one at (110, 120) on Cancel, which starts at x 105.
    const Case cases[] = {
        {[this](Window& d) {
             host.Click(d, {20, 120});
         },
         kIdOk},
        {[this](Window& d) {
             host.Click(d, {110, 120});
         },
         kIdCancel},
        {[this](Window& d) { host.Key(d, kKeyEscape); }, kIdCancel},
        {[this](Window& d) { host.Key(d, kKeyReturn); }, kIdOk},  // OK has the focus first
        {[this](Window& d) {
             // Tab moves the focus from OK to Cancel, so the following Return ends the run with
             // kIdCancel.
             host.Key(d, kKeyTab);
             host.Key(d, kKeyReturn);
         },
         kIdCancel},
        {[](Window&) {}, -1},  // nothing ends it: the run gives up instead of hanging
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog. DoModal creates the window and destroys it again before
        // returning, whatever ended the run.
        TestDialog dialog(&log, nullptr);
        host.ScriptModal(c.step);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_FALSE(dialog.IsCreated());
    }
}

TEST_F(Modal, OwnerIsDisabledWhileItRuns) {
    TestDialog dialog(&log, nullptr);
    bool ownerEnabled = true;
    Rect rect;
    host.ScriptModal([&](Window& d) {
        ownerEnabled = main.IsEnabled();
        rect = d.WindowRect();
        // The empty log checked below shows that main recorded no mouse-down while the dialog ran.
        host.Click(main, {10, 10});  // ignored: disabled
        dialog.EndDialog(5);
    });
    EXPECT_EQ(dialog.DoModal(), 5);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(main.IsEnabled());
    // The dialog is 300x163 and main is 800x600 at the origin. Centring gives x = (800 - 300) / 2
    // = 250 and y = (600 - 163) / 2 = 218.5, which comes out as 218.
    EXPECT_EQ(rect, Rect::from_size(250, 218, 300, 163));  // centred on the owner
    EXPECT_THAT(log, ElementsAre());
}

// The run asks ContinueModal before the window shows and before each pass:
// a no at the first asking shows nothing and starts nothing, at the second
// the window shows but no pass runs.
TEST_F(Modal, ARunThatIsNotToGoOnNeverShowsOrRunsNoPass) {
    class Stopping : public TestDialog {
      public:
        Stopping(std::vector<std::string>* log, size_t yeses)
            : TestDialog(log, nullptr), yeses_(yeses) {}
        std::vector<bool> shownWhenAsked;
        bool ContinueModal() override {
            shownWhenAsked.push_back(IsVisible());
            // The n-th asking answers yes only while n <= yeses_, and only if the base class also
            // agrees. With yeses_ 0 the first asking already says no; with 1, the second asking
            // does.
            return shownWhenAsked.size() <= yeses_ && TestDialog::ContinueModal();
        }

      private:
        size_t yeses_;
    };
    bool stepRan = false;
    host.ScriptModal([&](Window&) { stepRan = true; });
    {
        Stopping dialog(&log, 0);
        EXPECT_EQ(dialog.DoModal(), -1);
        EXPECT_EQ(dialog.shownWhenAsked, std::vector<bool>{false});
        EXPECT_EQ(host.ScriptedStepsLeft(), 1u);  // never started
        EXPECT_TRUE(main.IsEnabled());
    }
    {
        Stopping dialog(&log, 1);
        EXPECT_EQ(dialog.DoModal(), -1);
        // In this block the scripted step is taken off the queue, yet stepRan stays false, because
        // no pass runs after the window shows.
        EXPECT_EQ(dialog.shownWhenAsked, (std::vector<bool>{false, true}));
        EXPECT_EQ(host.ScriptedStepsLeft(), 0u);
        // The owner is enabled again after both kinds of stopped run.
        EXPECT_TRUE(main.IsEnabled());
    }
    EXPECT_FALSE(stepRan);
    EXPECT_THAT(log, ElementsAre());
}

TEST_F(Modal, NestedRunsDeliverPostedNotifications) {
    TestDialog outer(&log, nullptr);
    TestDialog inner(&log, &outer);
    host.ScriptModal([&](Window&) {
        // Outer's OK posts to outer. Outer logs it as "dialog command 1" while the inner run is
        // still going, which shows that the inner run's loop delivers notifications posted to the
        // window below it.
        outer.ok.PostCommand(kSelEndOk);
        log.push_back("inner starts");
        // This step is queued from inside outer's step, so the inner DoModal picks it up and not
        // outer.
        host.ScriptModal([&](Window&) { inner.cancel.PostCommand(kClicked); });
        log.push_back("inner returned " + std::to_string(inner.DoModal()));
        outer.EndDialog(3);
    });
    EXPECT_EQ(outer.DoModal(), 3);
    EXPECT_THAT(log, ElementsAre("inner starts", "dialog command 1", "dialog command 2",
                                 "inner returned 2"));
}

TEST_F(Modal, BindingTakesTheItemsPlaceIdRectangleAndCaption) {
    TestDialog dialog(&log, nullptr);
    host.ScriptModal([&](Window&) {
        EXPECT_EQ(dialog.ok.Id(), kIdOk);
        EXPECT_EQ(dialog.ok.Text(), L"OK");
        EXPECT_EQ(dialog.ok.WindowRect(), Rect::from_size(15, 114, 75, 23));
        // Child looks up the bound window by item id. Children counts all three template items,
        // including the unbound edit.
        EXPECT_EQ(dialog.Child(kIdOk), &dialog.ok);
        EXPECT_EQ(dialog.Children().size(), 3u);
        EXPECT_TRUE(dialog.ok.HasFocus());
        Window unknown;
        // Id 4711 is not in the template, so there is nothing to bind to and BindItem reports
        // false.
        EXPECT_FALSE(dialog.BindItem(unknown, 4711));
        dialog.EndDialog(1);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
}

TEST_F(Modal, CaptureIsTakenAwayWhenARunStarts) {
    Recorder holder(&log, "holder");
    holder.CreateChild(main, 1, Rect::from_size(0, 0, 10, 10));
    // The capture is taken before the run starts. Starting the run has to tell holder exactly once
    // that the capture is gone.
    holder.SetCapture();
    TestDialog dialog(&log, nullptr);
    host.ScriptModal([&](Window&) { dialog.EndDialog(1); });
    dialog.DoModal();
    EXPECT_THAT(log, ElementsAre("holder capture-lost"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(Modal, InnermostRunIsKnown) {
    TestDialog outer(&log, nullptr);
    TestDialog inner(&log, nullptr);
    struct Seen {
        bool outerInnermost = false;
        bool innerInnermost = false;
        bool outerUnderInner = true;
        bool underGtkDialog = true;
        bool outerAgain = false;
    } seen;
    host.ScriptModal([&](Window&) {
        // Inside its own run, outer is the innermost run.
        seen.outerInnermost = IsInnermostModal(outer);
        {
            // A dialog of GTK's own hides every run below it.
            ModalRunScope gtkDialog(nullptr);
            seen.underGtkDialog = IsInnermostModal(outer);
        }
        host.ScriptModal([&](Window&) {
            seen.innerInnermost = IsInnermostModal(inner);
            seen.outerUnderInner = IsInnermostModal(outer);
            inner.EndDialog(1);
        });
        inner.DoModal();
        // Once the inner run has ended, outer is the innermost run again.
        seen.outerAgain = IsInnermostModal(outer);
        outer.EndDialog(1);
    });
    // Before DoModal and after it, outer is not in any run, so the query is false.
    EXPECT_FALSE(IsInnermostModal(outer));
    EXPECT_EQ(outer.DoModal(), 1);
    EXPECT_TRUE(seen.outerInnermost);
    EXPECT_FALSE(seen.underGtkDialog);
    EXPECT_TRUE(seen.innerInnermost);
    EXPECT_FALSE(seen.outerUnderInner);
    EXPECT_TRUE(seen.outerAgain);
    EXPECT_FALSE(IsInnermostModal(outer));
}

}  // namespace
}  // namespace platform
