// Files dragged from a file manager. A window that takes them derives from
// DropTarget and switches it on with DragAcceptFiles; a drop goes to the
// window under the pointer, or to the nearest of its parents that takes
// drops. The GTK host receives text/uri-list; the off-screen host takes an
// injected list for tests.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"

typedef struct _GtkWidget GtkWidget;

namespace platform {

class Window;

class DropTarget {
  public:
    void DragAcceptFiles(bool accept = true) { accepts_ = accept; }
    bool AcceptsDrops() const { return accepts_; }

    // The local files of one drop, in drop order; never empty, no path empty.
    virtual void OnDropFiles(const std::vector<std::wstring>& paths) = 0;

  protected:
    ~DropTarget() = default;

  private:
    bool accepts_ = false;
};

// The path of a local file:// URI, percent-decoded; nullopt for any other
// URI, a host other than this machine, a broken escape, an escaped NUL or
// slash-less path, a query or fragment, or a name that is not UTF-8.
std::optional<std::wstring> PathFromFileUri(std::string_view uri);
// The local files of a text/uri-list (one URI a line, "#" lines are
// comments), in order; URIs that name no local file are left out.
std::vector<std::wstring> PathsFromUriList(std::string_view uriList);

// The window that takes a drop at `pos` (top-level client coordinates), or
// nullptr: nobody under the point takes drops, or a disabled window is in
// the way (as during a modal run).
DropTarget* DropTargetAt(Window& top, Point pos);
// Hands the local files of `uriList` to the window that takes a drop at
// `pos`. False when nobody takes it or the list names no local file.
bool DispatchDrop(Window& top, Point pos, std::string_view uriList);

// Makes the GTK host's drawing area of `top` a drag destination for
// text/uri-list, accepting only over windows that take drops.
void InstallGtkDropTarget(GtkWidget* area, Window& top);

}  // namespace platform
