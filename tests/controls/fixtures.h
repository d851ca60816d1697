// What the control tests share: an off-screen host, an owner window that
// records notifications, and pictures made by the test.
#pragma once
#include <cairo.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image_resources.h"
#include "platform/ui/offscreen_host.h"
#include "platform/ui/window.h"

namespace testing_controls {

// Solid squares as PNG resources, by name.
class FakeImages : public platform::ImageResourceSource {
  public:
    // Registers itself as the process-wide image source for as long as it lives, so only one
    // instance should exist at a time and each picture lookup depends on its lifetime.
    FakeImages() { platform::SetImageResourceSource(this); }
    ~FakeImages() override { platform::SetImageResourceSource(nullptr); }

    // The colour's low byte is red, then green, then blue, as the channel split below shows.
    // Adding the same name again replaces the earlier picture.
    void Add(const std::wstring& name, int width, int height, COLORREF color) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                             ((color >> 16) & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::string& bytes = pngs_[name];
        bytes.clear();
        // Encodes the painted surface as PNG bytes by appending each chunk to the map entry
        // through the closure pointer.
        cairo_surface_write_to_png_stream(
            s,
            [](void* closure, const unsigned char* data, unsigned int length) {
                static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data),
                                                           length);
                return CAIRO_STATUS_SUCCESS;
            },
            &bytes);
        cairo_surface_destroy(s);
    }

    // Only the type spelled exactly "PNG" is served, and names must match exactly, case included.
    // The span points into the stored string, so it stays valid only until that name is added
    // again or this object is destroyed.
    std::optional<std::span<const uint8_t>> FindImageResource(
        std::wstring_view name, std::wstring_view type) const override {
        auto it = pngs_.find(std::wstring(name));
        if (type != L"PNG" || it == pngs_.end()) {
            return std::nullopt;
        }
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(it->second.data()),
                                        it->second.size());
    }

  private:
    std::map<std::wstring, std::string> pngs_;
};

// Owner window that logs every command notification, keeps clicked ids separately and answers
// every background brush request with 0x00FF00, counting the requests.
class Owner : public platform::Window {
  public:
    std::vector<int> clicks;
    std::vector<std::pair<int, int>> commands;  // id, code of every notification
    int brushRequests = 0;
    void OnCommand(int id, int code, platform::Window&) override {
        commands.emplace_back(id, code);
        if (code == platform::kClicked) {
            clicks.push_back(id);
        }
    }
    std::optional<uint32_t> OnBackgroundBrush(platform::Window&) override {
        ++brushRequests;
        return 0x00FF00;
    }
};

// Compares only the three low bytes, one channel at a time, and ignores the top byte. For example,
// 0x102030 and 0x122E30 are near within 2.
inline bool Near(COLORREF a, COLORREF b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) {
            return false;
        }
    }
    return true;
}

// The bounding box of the pixels of `color` (each channel within
// `tolerance`, for antialiased text) inside `area` of `top`.
inline platform::Rect FindColor(platform::OffscreenHost& host, platform::Window& top,
                                const platform::Rect& area, COLORREF color, int tolerance = 0) {
    // The box starts inverted, right and bottom at area's left and top, so it stays empty when
    // nothing matches.
    platform::Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (Near(host.Pixel(top, x, y), color, tolerance)) {
                // Right and bottom are exclusive, hence x + 1 and y + 1: a single match at (5, 7)
                // yields {5, 7, 6, 8}.
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

}  // namespace testing_controls
