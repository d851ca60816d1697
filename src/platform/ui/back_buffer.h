// The back buffer of a top-level window: the layer paints what is dirty
// into it, and the host shows it (or a test reads it).
#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Window;

class BackBuffer {
  public:
    BackBuffer() = default;
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // Paints what is dirty in `top`, all of it into a new buffer when the
    // window's size changed; gives the buffer (owned here).
    cairo_surface_t* Render(Window& top);

  private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace platform
