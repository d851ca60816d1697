// The GTK box under the test display: its title, text and buttons, answered
// by pressing one of them.
#include "updater/gtk_message_box.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Filled by AnswerBox with the title, text and button labels it found on the box; press is set by
// the test beforehand.
struct Seen {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    std::string press;  // the label of the button to press
};

// Gathers labelled buttons depth first; gtk_container_forall also visits internal children, which
// the dialog's buttons may be.
void CollectButtons(GtkWidget* widget, std::vector<GtkWidget*>* buttons) {
    if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget))) {
        buttons->push_back(widget);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer list) {
                CollectButtons(child, static_cast<std::vector<GtkWidget*>*>(list));
            },
            buttons);
    }
}

// Finds the open box, notes what it shows and presses a button.
gboolean AnswerBox(gpointer data) {
    Seen* seen = static_cast<Seen*>(data);
    // If several visible message dialogs are open, the last one in the top-level list wins.
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
            box = GTK_WIDGET(w->data);
        }
    }
    g_list_free(windows);
    // No box yet: G_SOURCE_CONTINUE makes GLib call again after another 20 ms.
    if (!box) {
        return G_SOURCE_CONTINUE;
    }
    seen->title = gtk_window_get_title(GTK_WINDOW(box));
    gchar* text = nullptr;
    g_object_get(box, "text", &text, nullptr);
    seen->text = text ? text : "";
    g_free(text);
    std::vector<GtkWidget*> buttons;
    CollectButtons(box, &buttons);
    GtkWidget* press = nullptr;
    for (GtkWidget* button : buttons) {
        std::string label = gtk_button_get_label(GTK_BUTTON(button));
        seen->buttons.push_back(label);
        if (label == seen->press) {
            press = button;
        }
    }
    // If no label matches, nothing is pressed.
    if (press) {
        gtk_button_clicked(GTK_BUTTON(press));
    }
    // Removes the timer once a box has been found.
    return G_SOURCE_REMOVE;
}

TEST(GtkMessageBoxTest, ShowsTheTextsAndAnswersWithThePressedButton) {
    // Without DISPLAY the test is skipped.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    GtkUpdaterMessageBox box;
    struct Case {
        BoxButtons buttons;
        const char* press;
        BoxAnswer answer;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {BoxButtons::AbortRetryIgnore, "Retry", BoxAnswer::Retry, {"Abort", "Retry", "Ignore"}},
        {BoxButtons::AbortRetryIgnore, "Ignore", BoxAnswer::Ignore, {"Abort", "Retry", "Ignore"}},
        {BoxButtons::AbortRetryIgnore, "Abort", BoxAnswer::Abort, {"Abort", "Retry", "Ignore"}},
        {BoxButtons::Ok, "OK", BoxAnswer::Ok, {"OK"}},
    };
    for (const Case& c : cases) {
        Seen seen;
        seen.press = c.press;
        // The timer is set before Show so it can fire while Show waits for an answer; each case
        // gets a fresh Seen.
        g_timeout_add(20, AnswerBox, &seen);
        EXPECT_EQ(box.Show(L"host/x\n\rHTTP error: 404", c.buttons, BoxIcon::Information), c.answer)
            << c.press;
        EXPECT_EQ(seen.title, "Brisko2");
        // The CR after the line feed does not appear in the box text.
        EXPECT_EQ(seen.text, "host/x\nHTTP error: 404");
        EXPECT_EQ(seen.buttons, c.labels);
    }
}

}  // namespace
