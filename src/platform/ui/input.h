// Input as the layer hands it to windows: positions in the receiving
// window's client coordinates, keys as X keysym values so that the GTK host
// passes them on unchanged.
#pragma once
#include "platform/gfx/geometry.h"

namespace platform {

enum class MouseButton { None, Left, Middle, Right };

enum Modifier : unsigned {
    kModShift = 1,
    kModControl = 2,
    kModAlt = 4,
};

struct MouseEvent {
    Point pos;  // client coordinates of the receiver
    MouseButton button = MouseButton::None;
    unsigned modifiers = 0;
    Point screen;  // the same point on the screen
};

// Keysym values of the keys the program reacts to.
enum Key : unsigned {
    kKeyBackSpace = 0xff08,
    kKeyTab = 0xff09,
    kKeyReturn = 0xff0d,
    kKeyEscape = 0xff1b,
    kKeyHome = 0xff50,
    kKeyLeft = 0xff51,
    kKeyUp = 0xff52,
    kKeyRight = 0xff53,
    kKeyDown = 0xff54,
    kKeyPageUp = 0xff55,
    kKeyPageDown = 0xff56,
    kKeyEnd = 0xff57,
    kKeyKeypadEnter = 0xff8d,
    kKeyDelete = 0xffff,
    kKeySpace = 0x20,
};

struct KeyEvent {
    unsigned key = 0;
    unsigned modifiers = 0;
    wchar_t ch = 0;       // the character the key types, 0 for none
    bool repeat = false;  // the key was down already: the display repeats it
};

enum class Cursor { Arrow, Hand, IBeam, Wait };

}  // namespace platform
