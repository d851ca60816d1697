/*
 * The native group box is a GtkFrame labelled with the window text in UTF-8.
 */
#include <gtk/gtk.h>

#include "platform/text/codecs.h"
#include "platform/ui/group_box.h"

namespace platform {

GtkWidget* GroupBox::CreateNative() {
    return gtk_frame_new("");
}

void GroupBox::UpdateNative(GtkWidget* widget) {
    gtk_frame_set_label(GTK_FRAME(widget), ToUtf8(Text()).c_str());
}

}  // namespace platform
