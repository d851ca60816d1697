// A window that writes down what reaches it, for the layer's tests.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform {

// Every handler appends "<name> <event> ..." to the shared log. The tests compare these exact
// strings, so the formats here decide what their expectations must spell out.
class Recorder : public Window {
  public:
    explicit Recorder(std::vector<std::string>* log, std::string name = "w")
        : log_(log), name_(std::move(name)) {}

    // These flags are the answers returned to the router. With false, the cursor or wheel request
    // goes on to the parent, as the routing tests show.
    bool handlesCursor = false;
    bool handlesWheel = false;

    void OnMouseDown(const MouseEvent& e) override { Add("down", e.pos); }
    void OnMouseUp(const MouseEvent& e) override { Add("up", e.pos); }
    void OnMouseMove(const MouseEvent& e) override { Add("move", e.pos); }
    // The notch count is written before the position, as in "wheel -2 290,190".
    bool OnMouseWheel(const MouseEvent& e, int notches) override {
        Add(("wheel " + std::to_string(notches)).c_str(), e.pos);
        return handlesWheel;
    }
    // The Hand cursor is set only when handlesCursor is true. Otherwise the request is logged and
    // passed on.
    bool OnSetCursor() override {
        log_->push_back(name_ + " cursor");
        if (handlesCursor) {
            SetCursor(Cursor::Hand);
        }
        return handlesCursor;
    }
    void OnCaptureLost() override { log_->push_back(name_ + " capture-lost"); }
    // Keys are logged but never consumed.
    bool OnKeyDown(const KeyEvent& e) override {
        log_->push_back(name_ + " key " + std::to_string(e.key));
        return false;
    }
    void OnCommand(int id, int code, Window&) override {
        log_->push_back(name_ + " command " + std::to_string(id) + " " + std::to_string(code));
    }
    void OnTimer(int timerId) override {
        log_->push_back(name_ + " timer " + std::to_string(timerId));
    }

  private:
    // Positions are written as "x,y" in the coordinates the event arrives with, which are this
    // window's client coordinates.
    void Add(const char* what, Point p) {
        log_->push_back(name_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }

    // Not owned; the log must outlive the window.
    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace platform
