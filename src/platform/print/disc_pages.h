// Disc pages: printers whose driver prints a disc as a page of its own, the
// size of the disc's printable face ("CD - 5 inch", 329 x 329 points), with
// the whole page imageable. The label is centred on such a page; the printer
// puts the page's centre on the disc's.
#pragma once

#include <vector>

#include "platform/print/printer.h"

namespace platform {

// A square paper (to half a point) whose keyword or name holds "cd",
// "dvd", "disc" or "disk" (A-Z folded).
bool IsDiscPage(const Paper& paper);

// The printer's disc pages, the larger before the smaller (the 5-inch disc
// before the 3-inch one), pages of a custom size ("custom" in keyword or
// name) last; the printer's order among pages of one size.
std::vector<const Paper*> FindDiscPages(const Printer& printer);

// The first of FindDiscPages; nullptr when the printer has none.
const Paper* FindDiscPage(const Printer& printer);

}  // namespace platform
