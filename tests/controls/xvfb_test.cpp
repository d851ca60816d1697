// The GTK host on a display of the test's own, driven by real clicks and
// keys (xdotool) and looked at through a real screenshot (ImageMagick).
#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/language_table.h"
#include "controls/combo_box.h"
#include "controls/message_box.h"
#include "controls/popup.h"
#include "controls/scale.h"
#include "fixtures.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace {

using platform::Rect;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_controls::Near;

// A display of the test's own with GTK on it, once per process.
bool DisplayReady() {
    return test_support::PrivateDisplay::Get() != nullptr;
}

// Runs a tool (xdotool, import) on that display and waits for it; true when
// it ended with 0.
bool RunTool(std::vector<std::string> args) {
    gdk_display_sync(gdk_display_get_default());
    return test_support::PrivateDisplay::Run(std::move(args));
}

// Steps that run one after the other from a timer while the program's own
// loops (modal runs, nested ones too) go on: each waits for its condition,
// then acts. Past the deadline `giveUp` ends whatever is still running.
class Script {
  public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    Script(std::vector<Step> steps, std::function<void()> giveUp)
        : steps_(std::move(steps)), giveUp_(std::move(giveUp)) {
        // Far beyond what an idle machine needs: a loaded one is slow, not wrong.
        deadline_ = g_get_monotonic_time() + 90 * G_USEC_PER_SEC;
        source_ = g_timeout_add(20, &Script::Tick, this);
    }
    ~Script() {
        if (source_) {
            g_source_remove(source_);
        }
    }
    bool Finished() const { return next_ == steps_.size(); }

  private:
    static gboolean Tick(gpointer data) {
        auto* self = static_cast<Script*>(data);
        if (self->Finished()) {
            self->source_ = 0;
            return G_SOURCE_REMOVE;
        }
        if (g_get_monotonic_time() > self->deadline_) {
            ADD_FAILURE() << "step " << self->next_ << " never became ready";
            self->next_ = self->steps_.size();
            self->giveUp_();
            return G_SOURCE_CONTINUE;
        }
        Step& step = self->steps_[self->next_];
        if (step.ready()) {
            ++self->next_;
            step.act();
        }
        return G_SOURCE_CONTINUE;
    }

    std::vector<Step> steps_;
    std::function<void()> giveUp_;
    size_t next_ = 0;
    gint64 deadline_ = 0;
    guint source_ = 0;
};

void ClickAt(platform::Point screen) {
    EXPECT_TRUE(RunTool({"xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y),
                         "click", "1"}));
}

// The colour of every pixel of a PNG file, by position.
class Screenshot {
  public:
    explicit Screenshot(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Screenshot() { cairo_surface_destroy(surface_); }
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    COLORREF At(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        uint32_t rgb = reinterpret_cast<const uint32_t*>(row)[x];
        return platform::MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    int CountNear(const Rect& area, COLORREF color, int tolerance) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += Near(At(x, y), color, tolerance) ? 1 : 0;
            }
        }
        return count;
    }

  private:
    cairo_surface_t* surface_;
};

class OnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DisplayReady()) << "Xvfb or GTK did not start";
        SetDefaultTexts();
        platform::InstallResourceImages();
        host = std::make_unique<platform::GtkHost>();
        SetDisplayScale(host->ScreenDpi());
    }
    void TearDown() override {
        host.reset();
        platform::SetImageResourceSource(nullptr);
    }

    std::unique_ptr<platform::GtkHost> host;
};

TEST_F(OnDisplay, MessageBoxEndsWithTheButtonClicked) {
    CModernUIMessageBox box;
    box.SetTexts(L"Printable area", L"The cover lies partly outside the printable area.");
    box.SetType(4);
    std::string shot = (std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "message_box_xvfb.png")
                           .lexically_normal()
                           .string();
    Script script(
        {
            {[&] { return box.IsCreated() && host->IsDrawn(box); },
             [&] {
                 ASSERT_TRUE(RunTool({"import", "-window", "root", shot}));
                 Screenshot screen(shot);
                 ASSERT_TRUE(screen.ok());
                 // A dark band across the screen, nothing above or below it.
                 Rect band = box.ScreenRect();
                 EXPECT_EQ(band.width(), 1280);
                 EXPECT_NE(screen.At(640, band.top - 3), 0x2B2B2Bu);
                 EXPECT_NE(screen.At(640, band.bottom + 3), 0x2B2B2Bu);
                 EXPECT_EQ(screen.At(5, band.top + 3), 0x2B2B2Bu);
                 EXPECT_EQ(screen.At(1275, band.bottom - 3), 0x2B2B2Bu);
                 // The title and the message in white, the logo at the left.
                 Rect textArea{300, band.top + 15, 980, band.top + 110};
                 EXPECT_GT(screen.CountNear(textArea, 0xFFFFFF, 40), 200);
                 EXPECT_GT(screen.CountNear({10, band.top, 200, band.bottom}, 0xFFFFFF, 40), 50);
                 // Two buttons with their captions.
                 Rect yes = box.m_button1.ScreenRect();
                 EXPECT_EQ(screen.At(yes.left + 2, yes.top + 2), 0x555555u);
                 EXPECT_GT(screen.CountNear(yes, 0xF0F0F0, 60), 20);
                 ClickAt(box.m_button2.ScreenRect().center());
             }},
        },
        [&] { box.EndDialog(-5); });
    EXPECT_EQ(box.DoModal(), platform::kIdNo);
    EXPECT_TRUE(script.Finished());
}

TEST_F(OnDisplay, WindowMovedByTheDesktopIsWhereTheLayerThinks) {
    platform::Window window;
    window.CreateTopLevel(nullptr, Rect::from_size(100, 100, 200, 120), {}, L"Plakato move test");
    bool moved = false;
    Script script(
        {
            {[&] { return host->IsDrawn(window); },
             [&] {
                 EXPECT_TRUE(RunTool({"xdotool", "search", "--name", "^Plakato move test$",
                                      "windowmove", "300", "200"}));
             }},
            {[&] {
                 return window.ScreenRect().top_left() == platform::Point{300, 200};
             },
             [&] { moved = true; }},
        },
        [] {});
    EXPECT_TRUE(
        test_support::RunLoopUntil([&] { return script.Finished(); }, std::chrono::seconds(120)));
    EXPECT_TRUE(moved);
    EXPECT_EQ(window.WindowRect().size(), (platform::Size{200, 120}));
}

const platform::DialogTemplate kComboDialog{
    .id = 950,
    .cx = 200,
    .cy = 100,
    .items = {{.id = 1003, .x = 20, .y = 20, .cx = 150, .cy = 16}},
};

class ComboDialog : public platform::Dialog {
  public:
    ComboDialog() : Dialog(kComboDialog, nullptr) {}
    CModernUIComboBox combo;
    std::vector<std::pair<int, int>> notes;
    bool OnInitDialog() override {
        BindItem(combo, 1003);
        combo.m_items = {L"Standard case", L"Slim case", L"Disc label", L"DVD case"};
        combo.m_curSel = 0;
        return true;
    }
    void OnCommand(int id, int code, platform::Window& from) override {
        notes.emplace_back(id, code);
        Dialog::OnCommand(id, code, from);
    }
};

// The pop-up list while it is open: it holds the capture.
CModernUIPopup* OpenList() {
    return dynamic_cast<CModernUIPopup*>(platform::Window::CaptureHolder());
}

TEST_F(OnDisplay, ComboBoxListOpensAndChoosesWithRealClicks) {
    ComboDialog dialog;
    auto listShown = [&] { return OpenList() && host->IsDrawn(*OpenList()); };
    auto listClosed = [&] { return !OpenList(); };
    auto openList = [&] { ClickAt(dialog.combo.ScreenRect().center()); };
    Script script(
        {
            {[&] { return dialog.IsCreated() && host->IsDrawn(dialog); }, openList},
            // A press outside every window of the program still closes it.
            {listShown,
             [&] {
                 ClickAt({5, 5});
             }},
            {listClosed,
             [&] {
                 EXPECT_TRUE(dialog.notes.empty());
                 openList();
             }},
            // So do the keys, which the list holds too.
            {listShown,
             [&] {
                 EXPECT_TRUE(RunTool({"xdotool", "key", "Escape"}));
             }},
            {listClosed,
             [&] {
                 EXPECT_TRUE(dialog.IsRunning());
                 EXPECT_TRUE(dialog.notes.empty());
                 openList();
             }},
            {listShown,
             [&] {
                 CModernUIPopup& list = *OpenList();
                 Rect rect = list.ScreenRect();
                 // The current row lies over the combo box.
                 EXPECT_EQ(rect.left, dialog.combo.ScreenRect().left);
                 EXPECT_EQ(rect.top + list.m_margin, dialog.combo.ScreenRect().top);
                 int row2 = list.m_margin + 2 * list.m_rowHeight + list.m_rowHeight / 2;
                 ClickAt({rect.left + 60, rect.top + row2});
             }},
            {[&] { return dialog.notes.size() >= 2; }, [&] { dialog.EndDialog(1); }},
        },
        [&] {
            if (CModernUIPopup* list = OpenList()) {
                list->EndDialog(2);
            }
            dialog.EndDialog(-5);
        });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(dialog.combo.m_curSel, 2);
    EXPECT_THAT(dialog.notes,
                ElementsAre(Pair(1003, platform::kSelEndOk), Pair(1003, platform::kSelChange)));
}

}  // namespace
