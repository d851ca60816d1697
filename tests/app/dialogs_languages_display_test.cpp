// Every window of the program in every shipped language, on the GTK host
// (one Xvfb for all, one process walking them all): each text fits its
// control as the screen shows it. A native widget must need no more than
// the rectangle it is given (GTK's preferred size, or the height its label
// needs at the given width, against its allocation; a list's widest row
// against the list's width); a text our controls draw must fit the room its
// control draws it in (Pango's extents in the control's font); no control
// may reach past its window. The message box's title and lines must fit
// across the screen and above its buttons; the image file dialog's panel,
// in GTK's file chooser, is checked as the native widgets are, and a line's
// text must end before the next widget on its row. The pictures of the
// windows in English, German, Russian, Arabic and Japanese are left in the
// build folder's screenshots, for a person to look at.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialogs/batch_printing_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/second_image_dialog.h"
#include "app/file_dialog/extended_file_dialog.h"
#include "app/main_window/main_dialog.h"
#include "app/online/about_dialog.h"
#include "app/startup.h"
#include "app/template_editor/edit_line_dialog.h"
#include "app/template_editor/edit_rect_dialog.h"
#include "app/template_editor/format_edit_dialog.h"
#include "config/folders.h"
#include "config/language_table.h"
#include "config/options.h"
#include "config/settings.h"
#include "controls/check_box.h"
#include "controls/header_control.h"
#include "controls/message_box.h"
#include "controls/modern_ui_button.h"
#include "controls/modern_ui_label.h"
#include "controls/radio_button.h"
#include "controls/scale.h"
#include "controls/tile.h"
#include "modal_steps.h"
#include "platform/gfx/device_context.h"
#include "platform/text/codecs.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/resources.h"
#include "platform/ui/standard_control.h"
#include "templates/disc_tray.h"
#include "templates/template_file.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/platform/image/image_fixtures.h"
#include "tests/support/private_display.h"
#include "tests/support/run_loop.h"

namespace {

const std::filesystem::path kShots =
    (std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "screenshots").lexically_normal();

// Saves what the screen shows of `window`; false when it could not.
bool SaveGdkWindow(GdkWindow* window, const std::string& path) {
    if (!window) {
        return false;
    }
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                    gdk_window_get_height(window));
    if (!picture) {
        return false;
    }
    const bool saved = gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return saved;
}

// Saves what the screen shows of `top`'s window; false when it could not.
bool SaveWindow(platform::GtkHost& host, platform::Window& top, const std::string& path) {
    GtkWidget* layer = host.NativeLayer(top);
    return layer && SaveGdkWindow(gtk_widget_get_window(gtk_widget_get_toplevel(layer)), path);
}

// Runs the loop until GTK's layout of `top` holds: the window is mapped,
// and one whole frame of its clock (layout, then paint) and a round trip to
// the X server have gone by without `top` being allocated or configured
// anew. A frame that changes the layout is followed by another frame, so
// the wait ends at the first frame that has nothing left to change.
bool Settle(GtkWidget* top) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
    if (!clock) {
        return false;
    }
    struct Seen {
        int changes = 0;
        bool painted = false;
    } seen;
    const gulong allocated = g_signal_connect(
        top, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer data) {
            ++static_cast<Seen*>(data)->changes;
        }),
        &seen);
    const gulong configured = g_signal_connect(
        top, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
            ++static_cast<Seen*>(data)->changes;
            return FALSE;
        }),
        &seen);
    const gulong painted =
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                             static_cast<Seen*>(data)->painted = true;
                         }),
                         &seen);
    // A generous deadline: a loaded machine lays out slowly, never wrongly.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto left = [&end] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
    };
    bool settled = false;
    while (!settled && left().count() > 0) {
        if (!test_support::RunLoopUntil([top] { return gtk_widget_get_mapped(top); }, left())) {
            break;
        }
        seen = Seen{};
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        if (!test_support::RunLoopUntil([&seen] { return seen.painted; }, left()) ||
            !test_support::RunLoopUntilIdle(left())) {
            break;
        }
        settled = seen.changes == 0;
    }
    g_signal_handler_disconnect(clock, painted);
    g_signal_handler_disconnect(top, configured);
    g_signal_handler_disconnect(top, allocated);
    return settled;
}

// The places of `part`'s widgets in its window, one after the other.
std::vector<int> Places(GtkWidget* part) {
    std::vector<int> places;
    GList* children = gtk_container_get_children(GTK_CONTAINER(part));
    for (GList* c = children; c; c = c->next) {
        GtkAllocation at;
        gtk_widget_get_allocation(GTK_WIDGET(c->data), &at);
        places.insert(places.end(), {at.x, at.y, at.width, at.height});
    }
    g_list_free(children);
    return places;
}

// As Settle, for a window whose frames never stop (GTK's file chooser
// animates parts of its own): it holds once `part`'s widgets have kept
// their places for three frames.
bool SettlePart(GtkWidget* top, GtkWidget* part) {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(top);
    if (!clock) {
        return false;
    }
    std::vector<int> places;
    gint64 frame = -1;
    int sameFrames = 0;
    return test_support::RunLoopUntil(
        [&] {
            const gint64 now = gdk_frame_clock_get_frame_counter(clock);
            if (now == frame) {
                return false;
            }
            frame = now;
            std::vector<int> placed = Places(part);
            sameFrames = placed == places && gtk_widget_get_mapped(part) ? sameFrames + 1 : 0;
            places = std::move(placed);
            return sameFrames >= 3;
        },
        std::chrono::seconds(90));
}

void Needs(std::ostringstream& s, const char* what, int need, int room) {
    s << what << " needs " << need << " pixels, has " << room << "; ";
}

// What of a native widget's text does not fit the rectangle it was given
// (its size request); empty when all of it does.
std::string NativeMisfit(GtkWidget* widget) {
    if (!gtk_widget_get_visible(widget) || GTK_IS_ENTRY(widget)) {
        return {};  // an edit's text is the user's
    }
    int roomWidth = 0;
    int roomHeight = 0;
    gtk_widget_get_size_request(widget, &roomWidth, &roomHeight);
    GtkAllocation given;
    gtk_widget_get_allocation(widget, &given);
    std::ostringstream s;
    if (GTK_IS_LABEL(widget)) {
        // It wraps: its longest word across, its lines down.
        int minWidth = 0;
        int natural = 0;
        gtk_widget_get_preferred_width(widget, &minWidth, &natural);
        int minHeight = 0;
        gtk_widget_get_preferred_height_for_width(widget, roomWidth, &minHeight, &natural);
        if (minWidth > roomWidth) {
            Needs(s, "its longest word", minWidth, roomWidth);
        }
        if (minHeight > roomHeight) {
            Needs(s, "its lines", minHeight, roomHeight);
        }
    } else if (GTK_IS_SCROLLED_WINDOW(widget)) {
        GtkWidget* view = gtk_bin_get_child(GTK_BIN(widget));
        if (GTK_IS_TREE_VIEW(view)) {
            int minWidth = 0;
            int natural = 0;
            gtk_widget_get_preferred_width(view, &minWidth, &natural);
            const int shown = gtk_widget_get_allocated_width(view);
            if (minWidth > shown) {
                Needs(s, "its widest row", minWidth, shown);
            }
        }
    } else {
        GtkRequisition minimum;
        GtkRequisition natural;
        gtk_widget_get_preferred_size(widget, &minimum, &natural);
        if (minimum.width > roomWidth) {
            Needs(s, "across", minimum.width, roomWidth);
        }
        if (minimum.height > roomHeight) {
            Needs(s, "down", minimum.height, roomHeight);
        }
    }
    if (given.width > roomWidth || given.height > roomHeight) {
        s << "allocated " << given.width << "x" << given.height << " over " << roomWidth << "x"
          << roomHeight;
    }
    return s.str();
}

// The texts of one window that do not fit, one line each.
class FitCheck {
  public:
    explicit FitCheck(platform::Window& top) : top_(top) {}

    void Walk(platform::Window& w) {
        for (platform::Window* child : w.Children()) {
            if (!child->IsVisible()) {
                continue;
            }
            // A combo box's rectangle holds its dropped list, which GTK
            // shows in a pop-up of its own.
            if (!dynamic_cast<platform::ComboBox*>(child)) {
                CheckInside(*child);
            }
            if (auto* native = dynamic_cast<platform::StandardControl*>(child);
                native && native->NativeWidget()) {
                CheckNative(*native, native->NativeWidget());
            } else {
                CheckDrawn(*child);
            }
            Walk(*child);
        }
    }

    // The box draws its title and message lines itself, as its paint
    // lays them out: each whole across the screen-wide band, all of them
    // above the buttons.
    void CheckMessageBox(CModernUIMessageBox& box) {
        const int width = box.ClientRect().width();
        dc_.SelectFont(box.m_titleFont);
        const platform::Size title = dc_.GetTextExtent(box.m_title);
        const int left = box.TextLeft(width, title.width);
        auto across = [&](const std::wstring& text, int need) {
            if (left + need > width) {
                std::ostringstream s;
                s << "across needs " << need << " pixels, has " << width - left;
                faults.push_back("text \"" + platform::ToUtf8(text) + "\": " + s.str());
            }
        };
        across(box.m_title, title.width);
        dc_.SelectFont(box.m_messageFont);
        int bottom = 20 + title.height + 10;
        std::wistringstream lines(box.m_message);
        for (std::wstring line; std::getline(lines, line);) {
            const platform::Size need = dc_.GetTextExtent(line.empty() ? L" " : line);
            across(line, need.width);
            bottom += need.height;
        }
        const int buttons = box.m_button1.WindowRect().top;
        if (bottom > buttons) {
            std::ostringstream s;
            s << "its lines reach down to " << bottom << ", the buttons begin at " << buttons;
            faults.push_back("text \"" + platform::ToUtf8(box.m_message) + "\": " + s.str());
        }
    }

    std::vector<std::string> faults;

  private:
    void Fault(platform::Window& w, const std::string& what) {
        faults.push_back("control " + std::to_string(w.Id()) + " \"" + platform::ToUtf8(w.Text()) +
                         "\": " + what);
    }

    platform::Rect InTop(platform::Window& w) const {
        const platform::Point origin = w.ClientToScreen({0, 0});
        const platform::Point topOrigin = top_.ClientToScreen({0, 0});
        return platform::Rect::from_size(origin.x - topOrigin.x, origin.y - topOrigin.y,
                                         w.WindowRect().width(), w.WindowRect().height());
    }

    void CheckInside(platform::Window& w) {
        const platform::Rect r = InTop(w);
        const platform::Rect client = top_.ClientRect();
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
            std::ostringstream s;
            s << "reaches past its window (" << r.left << "," << r.top << ")-(" << r.right << ","
              << r.bottom << ") in " << client.width() << "x" << client.height();
            Fault(w, s.str());
        }
    }

    // GTK gives a widget in our layer at least its minimum size, so a text
    // longer than the rectangle spills over whatever lies beside it.
    void CheckNative(platform::StandardControl& c, GtkWidget* widget) {
        if (const std::string what = NativeMisfit(widget); !what.empty()) {
            Fault(c, what);
        }
    }

    // The text of a control of ours against the room its drawing leaves.
    void Drawn(platform::Window& w, const platform::Font& font, int room) {
        if (w.Text().empty()) {
            return;
        }
        dc_.SelectFont(font);
        const platform::Size need = dc_.GetTextExtent(w.Text());
        std::ostringstream s;
        if (need.width > room) {
            Needs(s, "across", need.width, room);
        }
        if (need.height > w.WindowRect().height()) {
            Needs(s, "down", need.height, w.WindowRect().height());
        }
        if (!s.str().empty()) {
            Fault(w, s.str());
        }
    }

    // The nearest control to the right of `w` on its row, or the window's
    // edge: where a label's text must end.
    int RightBound(platform::Window& w) {
        const platform::Rect r = InTop(w);
        int bound = top_.ClientRect().right;
        for (platform::Window* other : w.Parent()->Children()) {
            if (other == &w || !other->IsVisible()) {
                continue;
            }
            const platform::Rect o = InTop(*other);
            if (o.left > r.left && o.top < r.bottom && o.bottom > r.top && o.left < bound) {
                bound = o.left;
            }
        }
        return bound - r.left;
    }

    void CheckDrawn(platform::Window& w) {
        const int width = w.ClientRect().width();
        if (auto* box = dynamic_cast<CModernUICheckBox*>(&w)) {
            Drawn(w, box->m_font, width - 34);  // beside the indicator
        } else if (auto* radio = dynamic_cast<CModernUIRadioButton*>(&w)) {
            Drawn(w, radio->m_font, width - 2 * 28);
        } else if (auto* tile = dynamic_cast<CTile*>(&w)) {
            int room = width - 2 * tile->m_textX;
            if (!tile->m_centerIcon && ImageHasPixels(tile->m_image)) {
                // Nor under the icon at the right.
                room = std::min(
                    room, tile->m_iconX + width - ImagePixelWidth(tile->m_image) - tile->m_textX);
            }
            Drawn(w, tile->m_font, room);
        } else if (auto* header = dynamic_cast<CHeaderControl*>(&w)) {
            Drawn(w, header->m_font, width);
        } else if (auto* button = dynamic_cast<CModernUIButton*>(&w)) {
            Drawn(w, button->m_font, width);
        } else if (auto* label = dynamic_cast<CModernUILabel*>(&w)) {
            // As wide as its text, up to the control beside it.
            Drawn(w, label->m_font, RightBound(w));
        }
    }

    platform::Window& top_;
    platform::DeviceContext dc_ = platform::DeviceContext::CreateMemory(1, 1);
};

// Runs `dialog` until it has been drawn and GTK's layout holds, checks its
// texts and, when `picture` is not empty, saves its picture there; then
// ends it. Gives the faults, or why the check could not be made.
std::vector<std::string> Check(platform::GtkHost& host, platform::Dialog& dialog,
                               const std::string& picture) {
    std::vector<std::string> faults;
    bool checked = false;
    const auto step = [&] {
        if (checked || !dialog.IsRunning() || !host.IsDrawn(dialog)) {
            return;
        }
        checked = true;
        GtkWidget* layer = host.NativeLayer(dialog);
        if (!layer || !Settle(gtk_widget_get_toplevel(layer))) {
            faults.push_back("the window did not settle");
        } else {
            FitCheck check(dialog);
            check.Walk(dialog);
            if (auto* box = dynamic_cast<CModernUIMessageBox*>(&dialog)) {
                check.CheckMessageBox(*box);
            }
            faults = std::move(check.faults);
            if (!picture.empty() && !SaveWindow(host, dialog, picture)) {
                faults.push_back("no picture saved at " + picture);
            }
        }
        dialog.EndDialog(platform::kIdCancel);
    };
    const int result = dialog_testing::RunModalWithSteps(dialog, std::chrono::milliseconds(20),
                                                         std::chrono::seconds(60), step);
    if (result == dialog_testing::kDeadlinePassed && !checked) {
        faults.push_back("the window was not drawn within a minute");
    }
    return faults;
}

// The image file dialog's panel, GTK's file chooser holding it: each of its
// widgets inside the panel and its text within the widget's rectangle.
std::vector<std::string> PanelMisfits(GtkWidget* panel) {
    std::vector<std::string> faults;
    int panelWidth = 0;
    int panelHeight = 0;
    gtk_widget_get_size_request(panel, &panelWidth, &panelHeight);
    GtkAllocation at;
    gtk_widget_get_allocation(panel, &at);
    const int panelX = at.x;
    const int panelY = at.y;
    GList* children = gtk_container_get_children(GTK_CONTAINER(panel));
    for (GList* c = children; c; c = c->next) {
        GtkWidget* widget = GTK_WIDGET(c->data);
        std::string text;
        if (GTK_IS_LABEL(widget)) {
            text = gtk_label_get_text(GTK_LABEL(widget));
        } else if (GTK_IS_FRAME(widget) && gtk_frame_get_label(GTK_FRAME(widget))) {
            text = gtk_frame_get_label(GTK_FRAME(widget));
        } else if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget))) {
            text = gtk_button_get_label(GTK_BUTTON(widget));
        }
        const std::string name = std::string(gtk_widget_get_name(widget)) + " \"" + text + "\": ";
        gtk_widget_get_allocation(widget, &at);
        const int x = at.x - panelX;
        const int y = at.y - panelY;
        if (x < 0 || y < 0 || x + at.width > panelWidth || y + at.height > panelHeight) {
            std::ostringstream s;
            s << "reaches past the panel (" << x << "," << y << ")-(" << x + at.width << ","
              << y + at.height << ") in " << panelWidth << "x" << panelHeight;
            faults.push_back(name + s.str());
        }
        if (const std::string what = NativeMisfit(widget); !what.empty()) {
            faults.push_back(name + what);
        }
        // A line's text, as drawn, ends before the next widget on its row.
        if (GTK_IS_LABEL(widget)) {
            int textWidth = 0;
            pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(widget)), &textWidth,
                                        nullptr);
            for (GList* o = children; o; o = o->next) {
                GtkAllocation other;
                gtk_widget_get_allocation(GTK_WIDGET(o->data), &other);
                if (o != c && !GTK_IS_FRAME(o->data) && other.x > at.x &&
                    other.y < at.y + at.height && other.y + other.height > at.y &&
                    at.x + textWidth > other.x) {
                    std::ostringstream s;
                    s << "its text runs " << at.x + textWidth - other.x << " pixels into "
                      << gtk_widget_get_name(GTK_WIDGET(o->data));
                    faults.push_back(name + s.str());
                }
            }
        }
    }
    g_list_free(children);
    return faults;
}

GtkWidget* VisibleFileChooser() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
            found = GTK_WIDGET(w->data);
        }
    }
    g_list_free(windows);
    return found;
}

// Runs the image file dialog in `folder`, selects `image` there so that the
// panel describes it, checks the panel once GTK's layout holds, saves the
// chooser's picture when `picture` is not empty, and cancels. Gives the
// faults, or why the check could not be made.
std::vector<std::string> CheckFileDialog(const testing_support::TempFolder& folder,
                                         const std::string& image, const std::string& picture) {
    std::wstring settings;
    SetSettingsTextForTest(&settings);
    SetSettingString(L"Paths", L"LastUsed", folder.path());
    struct User {
        std::string image;
        std::string picture;
        std::vector<std::string> faults;
        bool selected = false;
        bool checked = false;
    } user{folder.NativePath(image), picture, {}, false, false};
    const guint source = g_timeout_add_full(
        G_PRIORITY_LOW, 20,
        [](gpointer data) -> gboolean {
            auto* user = static_cast<User*>(data);
            GtkWidget* chooser = VisibleFileChooser();
            if (user->checked || !chooser) {
                return G_SOURCE_CONTINUE;
            }
            GtkWidget* panel = gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(chooser));
            if (!user->selected) {
                user->selected = gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(chooser),
                                                                  user->image.c_str());
                return G_SOURCE_CONTINUE;
            }
            // The lines describe the picture once the chooser has told the
            // panel of the selection.
            bool described = false;
            GList* children = panel ? gtk_container_get_children(GTK_CONTAINER(panel)) : nullptr;
            for (GList* c = children; c; c = c->next) {
                if (std::string(gtk_widget_get_name(GTK_WIDGET(c->data))) == "item1036") {
                    described = std::string(gtk_label_get_text(GTK_LABEL(c->data))) != ":";
                }
            }
            g_list_free(children);
            if (!described) {
                return G_SOURCE_CONTINUE;
            }
            user->checked = true;
            if (!SettlePart(chooser, panel)) {
                user->faults.push_back("the chooser did not settle");
            } else {
                user->faults = PanelMisfits(panel);
                if (!user->picture.empty() &&
                    !SaveGdkWindow(gtk_widget_get_window(chooser), user->picture)) {
                    user->faults.push_back("no picture saved at " + user->picture);
                }
            }
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            return G_SOURCE_CONTINUE;
        },
        &user, nullptr);
    // A generous deadline: a loaded machine draws slowly, never wrongly.
    bool late = false;
    struct Deadline {
        bool* late;
    } deadline{&late};
    const guint timeout = g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean {
            *static_cast<Deadline*>(data)->late = true;
            if (GtkWidget* chooser = VisibleFileChooser()) {
                gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            }
            return G_SOURCE_REMOVE;
        },
        &deadline);
    CExtendedFileDialog dialog(false);
    dialog.DoModal();
    g_source_remove(source);
    if (!late) {
        g_source_remove(timeout);
    }
    if (!user.checked) {
        user.faults.push_back("the chooser did not describe the picture within a minute");
    }
    SetSettingsTextForTest(nullptr);
    return user.faults;
}

// A template whose guides give the editor's longest list texts in inches.
CoverTemplate GuidedTemplate() {
    CoverTemplate t;
    t.Name = L"Guides";
    t.X = COORD_AUTO;
    t.Y = 0;
    t.Width = 120;
    t.Height = 120;
    t.Lines = {{0, 120, 120, 120, 1}, {0, 120, 120, 120, 0}, {COORD_LEFT, 0, 0, 0, 0}};
    t.Rects = {{10.5, 20.5, 100, 100, 0}};
    return t;
}

TEST(WindowsInLanguages, EveryTextFitsOnTheDisplayInEveryLanguage) {
    ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
    // No printer: the template editor's lists stay empty and nothing waits.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    // The build tree holds the files the program ships; nothing is written.
    SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
    SetSettingsTextForTest(nullptr);
    SetDefaultTexts();
    ReadOptionValues();
    OptCheckForUpdates = 0;
    OptReloadOnStartup = 0;
    FillDiscTrayTable();
    ASSERT_TRUE(ReadTemplateFile(platform::FromUtf8(PLAKATO_BIN_DIR) + L"/Defaults.dat"));
    TemplateList.m_templates.push_back(GuidedTemplate());
    const int guided = static_cast<int>(TemplateList.m_templates.size()) - 1;
    OptPrintJobName = L"Microsoft Word - Document1";
    // A batch with a picture that does not load: its slot shows the frame.
    BatchImageList = {platform::FromUtf8(PLAKATO_BIN_DIR) + L"/missing.jpg"};
    platform::InstallResourceImages();
    platform::GtkHost host;
    SetDisplayScale(host.ScreenDpi());
    // The file chooser's bookmarks, recent files and settings stay in the
    // test; the image file dialog opens on one picture for its panel.
    testing_support::TempFolder home;
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    g_setenv("XDG_CONFIG_HOME", home.native().c_str(), TRUE);
    g_setenv("XDG_DATA_HOME", home.native().c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", home.native().c_str(), TRUE);
    testing_support::TempFolder pictures;
    pictures.WriteBytes("Photo.JPG",
                        image_fixtures::Jpeg(1418, 1210, 3, std::string(1418 * 1210 * 3, 'x')));
    std::filesystem::create_directories(kShots);

    struct Kind {
        const char* name;
        std::function<std::vector<std::string>(const std::string&)> check;
    };
    auto checkAs = [&host]<typename D>(D*, std::function<void(D&)> prepare = nullptr) {
        return [&host, prepare](const std::string& picture) {
            D dialog;
            if (prepare) {
                prepare(dialog);
            }
            return Check(host, dialog, picture);
        };
    };
    const Kind kinds[] = {
        {"main-window", checkAs(static_cast<CMainDialog*>(nullptr))},
        {"settings", checkAs(static_cast<COptionsDialog*>(nullptr))},
        {"second-image", checkAs(static_cast<CSecondImageDialog*>(nullptr))},
        {"batch-printing", checkAs(static_cast<CBatchPrintingDialog*>(nullptr))},
        {"about", checkAs(static_cast<CAboutDialog*>(nullptr))},
        {"template-editor",
         checkAs(static_cast<CFormatEditDialog*>(nullptr),
                 std::function<void(CFormatEditDialog&)>([guided](CFormatEditDialog& d) {
                     d.m_units = 0;  // the longer texts
                     d.m_initialTemplate = guided;
                 }))},
        {"line", checkAs(static_cast<CEditLineDialog*>(nullptr),
                         std::function<void(CEditLineDialog&)>([](CEditLineDialog& d) {
                             d.m_inches = 1;
                             d.m_x1 = 0;
                             d.m_y1 = 120;
                             d.m_x2 = 120;
                             d.m_y2 = 120;
                             d.m_solid = 0;
                         }))},
        {"rectangle", checkAs(static_cast<CEditRectDialog*>(nullptr),
                              std::function<void(CEditRectDialog&)>([](CEditRectDialog& d) {
                                  d.m_inches = 1;
                                  d.m_x = 10.5;
                                  d.m_y = 20.5;
                                  d.m_width = 100;
                                  d.m_height = 100;
                                  d.m_solid = 0;
                              }))},
        // Each set of buttons with the longest message the program shows
        // with it.
        {"message-ok",
         checkAs(static_cast<CModernUIMessageBox*>(nullptr),
                 std::function<void(CModernUIMessageBox&)>([](CModernUIMessageBox& box) {
                     box.SetTexts(::GetText(4004).c_str(), ::GetText(4005).c_str());
                     box.SetType(0);
                 }))},
        {"message-yes-no",
         checkAs(static_cast<CModernUIMessageBox*>(nullptr),
                 std::function<void(CModernUIMessageBox&)>([](CModernUIMessageBox& box) {
                     box.SetTexts(::GetText(7046).c_str(), ::GetText(7047).c_str());
                     box.SetType(4);
                 }))},
        {"message-ok-cancel",
         checkAs(static_cast<CModernUIMessageBox*>(nullptr),
                 std::function<void(CModernUIMessageBox&)>([](CModernUIMessageBox& box) {
                     box.SetTexts(::GetText(4006).c_str(), ::GetText(4007).c_str());
                     box.SetType(1);
                 }))},
        {"message-unread-files",
         checkAs(static_cast<CModernUIMessageBox*>(nullptr),
                 std::function<void(CModernUIMessageBox&)>([](CModernUIMessageBox& box) {
                     const std::wstring folder = L"/home/user/Documents/Plakato/";
                     const auto [title, message] =
                         UnreadFilesMessage(folder + L"Plakato.cfg", folder + L"Plakato.cfg.new",
                                            {folder + L"Plakato.dat"});
                     box.SetTexts(title.c_str(), message.c_str());
                     box.SetType(0);
                 }))},
        {"image-file",
         [&pictures](const std::string&
                         picture) { return CheckFileDialog(pictures, "Photo.JPG", picture); }},
    };
    // Pictured for a person to look at: other scripts, long words.
    const std::vector<int> pictured = {0, 6, 9, 24, 22};
    for (int language = 0; language < kLanguageCount; ++language) {
        LanguageTable.SetLanguage(language);
        const std::string name = platform::ToUtf8(LanguageNames[static_cast<size_t>(language)]);
        ASSERT_EQ(LanguageTable.CurrentLanguage(), language) << name;
        const bool picture =
            std::find(pictured.begin(), pictured.end(), language) != pictured.end();
        for (const Kind& kind : kinds) {
            const std::string path =
                picture ? (kShots / (std::string(kind.name) + "-" + name + ".png")).string() : "";
            for (const std::string& fault : kind.check(path)) {
                ADD_FAILURE() << name << ", " << kind.name << ": " << fault;
            }
        }
    }
    LanguageTable.SetLanguage(0);
    BatchImageList.clear();
    BatchThumbnails.clear();
    SetAppFolderForTest(L"");
    platform::SetImageResourceSource(nullptr);
}

}  // namespace
