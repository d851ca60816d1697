// The image file dialog on the real GTK file chooser under Xvfb: the test
// plays the user through GTK calls, selecting a test image and choosing it.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>

#include "app/file_dialog/extended_file_dialog.h"
#include "config/settings.h"
#include "image_fixtures.h"
#include "platform/text/codecs.h"
#include "platform/ui/notify.h"
#include "tests/platform/files/temp_folder.h"
#include "tests/support/private_display.h"

namespace {

GtkFileChooser* OpenChooser() {
    GtkFileChooser* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
            found = GTK_FILE_CHOOSER(w->data);
        }
    }
    g_list_free(windows);
    return found;
}

GtkWidget* PanelWidget(GtkFileChooser* chooser, const char* name) {
    GtkWidget* panel = gtk_file_chooser_get_extra_widget(chooser);
    if (!panel || !GTK_IS_CONTAINER(panel)) {
        return nullptr;
    }
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(panel));
    for (GList* c = children; c; c = c->next) {
        if (std::string(gtk_widget_get_name(GTK_WIDGET(c->data))) == name) {
            found = GTK_WIDGET(c->data);
        }
    }
    g_list_free(children);
    return found;
}

std::string LabelText(GtkFileChooser* chooser, const char* name) {
    GtkWidget* label = PanelWidget(chooser, name);
    return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

// The user: waits for the chooser, selects the picture, waits for the
// panel to describe it, notes what it shows, and presses Open. Gives up
// with Cancel when nothing happens for a long while.
struct User {
    std::string picture;
    bool selected = false;
    bool checkedAtStart = false;
    std::string resolution, fileSize, colorDepth;
    int windowWidth = 0, windowHeight = 0;
    int resolutionRight = 0;  // where the line's text ends
    int previewLeft = 0;
    int ticks = 0;
    bool done = false;  // the timer is gone

    static gboolean Tick(gpointer data) {
        auto* user = static_cast<User*>(data);
        GtkFileChooser* chooser = OpenChooser();
        if (++user->ticks > 600) {
            if (chooser) {
                gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            }
            user->done = true;
            return G_SOURCE_REMOVE;
        }
        if (!chooser) {
            return G_SOURCE_CONTINUE;
        }
        if (!user->selected) {
            GtkWidget* box = PanelWidget(chooser, "item1028");
            user->checkedAtStart = box && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box));
            user->selected = gtk_file_chooser_select_filename(chooser, user->picture.c_str());
            return G_SOURCE_CONTINUE;
        }
        if (LabelText(chooser, "item1036") == ":") {
            return G_SOURCE_CONTINUE;
        }
        gtk_window_get_size(GTK_WINDOW(chooser), &user->windowWidth, &user->windowHeight);
        // The fit to the screen arrives with the server's answer to the
        // resize; a chooser that never fits is reported at the end.
        if ((user->windowWidth > 1280 || user->windowHeight > 1024) && user->ticks < 400) {
            return G_SOURCE_CONTINUE;
        }
        GtkWidget* line = PanelWidget(chooser, "item1036");
        GtkWidget* preview = PanelWidget(chooser, "item1027");
        if (line && preview) {
            GtkAllocation at;
            gtk_widget_get_allocation(line, &at);
            int textWidth = 0;
            pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(line)), &textWidth, nullptr);
            user->resolutionRight = at.x + textWidth;
            gtk_widget_get_allocation(preview, &at);
            user->previewLeft = at.x;
        }
        user->resolution = LabelText(chooser, "item1036");
        user->fileSize = LabelText(chooser, "item1037");
        user->colorDepth = LabelText(chooser, "item1038");
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
        user->done = true;
        return G_SOURCE_REMOVE;
    }
};

TEST(FileDialogOnGtk, ShowsThePictureAndChoosesIt) {
    testing_support::TempFolder home;
    // The chooser's bookmarks, recent files and settings stay in the test.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    g_setenv("XDG_CONFIG_HOME", home.native().c_str(), TRUE);
    g_setenv("XDG_DATA_HOME", home.native().c_str(), TRUE);
    ASSERT_NE(test_support::PrivateDisplay::Get(), nullptr) << "no display of our own";
    std::wstring settings;
    SetSettingsTextForTest(&settings);
    home.WriteBytes("Photo.JPG",
                    image_fixtures::Jpeg(1418, 1210, 3, std::string(1418 * 1210 * 3, 'x')));
    home.WriteBytes("notes.txt", "not a picture");
    SetSettingString(L"Paths", L"LastUsed", home.path());

    User user;
    user.picture = home.NativePath("Photo.JPG");
    const guint source = g_timeout_add(50, User::Tick, &user);
    CExtendedFileDialog dialog(false);
    const int result = dialog.DoModal();
    if (!user.done) {
        g_source_remove(source);
    }

    EXPECT_TRUE(user.checkedAtStart);
    EXPECT_EQ(user.resolution, ": 1418 x 1210 pixels");
    // The whole line shows beside the preview, and the chooser fits the
    // 1280 x 1024 screen.
    EXPECT_GT(user.resolutionRight, 0);
    EXPECT_LE(user.resolutionRight, user.previewLeft);
    EXPECT_LE(user.windowWidth, 1280);
    EXPECT_LE(user.windowHeight, 1024);
    EXPECT_EQ(user.fileSize,
              ": " + std::to_string(home.ReadBytes("Photo.JPG").size() / 1024) + " KB");
    EXPECT_EQ(user.colorDepth, ": 24 bits per pixel");
    ASSERT_EQ(result, platform::kIdOk);
    EXPECT_EQ(dialog.GetPathName(), home.Path("Photo.JPG"));
    EXPECT_EQ(GetSettingInt(L"Options", L"ShowPreview", -1), 1);
    SetSettingsTextForTest(nullptr);
}

}  // namespace
