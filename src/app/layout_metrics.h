// The five metrics the main window's tiles are laid out with, scaled with the
// screen; the dialogs that show tiles of the same size use them too.
#pragma once

struct MainLayoutMetrics {
    int M;  // left margin of the tile block
    int G;  // gap between tiles
    int T;  // small tile edge
    int B;  // large tile edge
    int P;  // gap on each side of the paper canvas
};

// Each base metric times `layoutScale`, truncated.
MainLayoutMetrics ComputeMainLayoutMetrics(double layoutScale);
