// The place of one cover on the printer page, in device units.
#pragma once

struct CoverLayout {
    int x = 0;  // from the physical page's left edge
    int y = 0;  // from the physical page's top edge
    int width = 0;
    int height = 0;
    int holeSize = 0;  // diameter of a disc label's centre hole

    friend bool operator==(const CoverLayout&, const CoverLayout&) = default;
};
