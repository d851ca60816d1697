/*
 * Backs a static text with a GTK label that is aligned top-left and wraps its lines; each update
 * sets the label to the caption converted to UTF-8.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/static_text.h"

namespace platform {

GtkWidget* StaticText::CreateNative() {
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    return label;
}

void StaticText::UpdateNative(GtkWidget* widget) {
    gtk_label_set_text(GTK_LABEL(widget), ToUtf8(Text()).c_str());
}

}  // namespace platform
