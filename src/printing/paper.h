// The on-screen sheet: the covers of the chosen templates drawn at screen
// scale from the templates' millimetres, with an optional disc tray around
// them and grey placeholders where there is no picture yet. It is a button:
// a click reaches the parent as OnCommand(id, kClicked). Owners set the
// public members and call Invalidate(); after DragAcceptFiles() it takes
// files dropped on it and hands them to its parent (see CPaperOwner).
#pragma once

#include <string>
#include <vector>

#include "controls/palette.h"
#include "platform/gfx/device_context.h"
#include "platform/image/kit.h"
#include "platform/ui/button.h"
#include "platform/ui/drop.h"
#include "printing/paper_cache.h"

// Where a file stands among the files of one drop in batch mode.
enum class DropPosition { First, Middle, Last };

// A canvas's parent that takes dropped files implements this. The canvas
// calls it directly (sent, never posted), one call per file, with the
// file's path also in DroppedFilePath while the call runs:
// - OnPaperOpenFile: one file to open (one file was dropped, or batch mode
//   is off and this is the first dropped file);
// - OnPaperBatchFile: one of several files dropped in batch mode.
// Entries that name no local file are left out before counting, so a drop
// of several always gives one First and one Last.
class CPaperOwner {
  public:
    virtual void OnPaperOpenFile(const std::wstring& path) = 0;
    virtual void OnPaperBatchFile(const std::wstring& path, DropPosition position) = 0;

  protected:
    ~CPaperOwner() = default;
};

class CPaper : public platform::ButtonWindow, public platform::DropTarget {
  public:
    // The pictures belong to the owner; null draws no picture. The canvas
    // keeps a copy of each picture scaled to its place, made again when
    // the picture's content (its Generation), the template or the size
    // changes.
    CxImage* m_pFrontImage = nullptr;
    CxImage* m_pSecondImage = nullptr;  // null: no second cover at all
    int m_frontTemplate = 99999;        // outside the list: template 0
    int m_secondTemplate = 0;
    bool m_drawGuides = false;
    bool m_trayMode = false;  // only while the tray letter names a tray family
    double m_paperWidth = 210.0;
    double m_paperHeight = 297.0;
    COLORREF m_overlayColor = palette::kDarkBackground;
    COLORREF m_backgroundColor = 0xFFFFFF;
    bool m_outline = false;  // placeholder of a cover without picture
    bool m_overlay = false;  // dark upper half with the red cross

    // The owner-draw hook of the button: paints the client area.
    void DrawItem(const platform::DrawItemInfo& info) override;
    // Paints the whole area (0, 0, width, height) of `dc` through one
    // off-screen bitmap so that repaints never flicker.
    void DrawItem(platform::DeviceContext& dc, int width, int height) const;

    // One cover, or its placeholder, into the client rectangle `client`.
    void DrawCover(const platform::Rect& client, const CxImage* image, int templateIndex,
                   platform::DeviceContext& dc, bool isSecond) const;

    // Dropped files go to the parent when it is a CPaperOwner.
    void OnDropFiles(const std::vector<std::wstring>& paths) override;

    // Every pixel is painted by DrawItem; the cursor stays what it is.
    bool OnEraseBackground(platform::DeviceContext& dc) override;
    bool OnSetCursor() override;

  private:
    // The tray area's top-left corner on a canvas of scale `s`, or false when
    // the tray letter names no tray family.
    bool TrayCorner(double s, int& left, int& top) const;

    mutable CPaperCache cache_;
};
