// The one table between the templates' numbers (paper source, media type,
// print quality) and a printer's CUPS choices.
//
// Paper sources: 1 upper, 2 lower, 3 middle, 4 manual, 5 envelope,
// 6 envelope manual, 7 automatic, 8 tractor, 9 small format, 10 large format,
// 11 large capacity, 14 cassette, 15 form source, each matched against the
// usual PPD keywords for it; 263 is the printer's disc tray.
// Media types: 1 plain, 2 transparency, 3 glossy; 287 is the disc media.
// The disc tray and the disc media are found by name: the first choice
// whose keyword or text holds "cd", "dvd", "disc" or "disk".
// A printer's other choices get 1000 + their position, so that a choice made
// in the print dialog comes back unchanged.
// Print quality: -4 high, -3 normal, -2 low, -1 draft; a positive quality
// is the printer's resolution of that many dots per inch.
// 0, -1 for sources and media, and every number the printer does not know
// mean the printer's default (nullptr / nullopt below).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/print/device_mode.h"
#include "platform/print/printer.h"

namespace platform {

inline constexpr int kPrinterChoiceBase = 1000;

const PrinterChoice* InputSlotForSource(const Printer& printer, int source);
const PrinterChoice* MediaTypeForNumber(const Printer& printer, int mediaType);
// The number of a printer choice; the reverse of the two above.
int SourceForInputSlot(const Printer& printer, const std::string& keyword);
int NumberForMediaType(const Printer& printer, const std::string& keyword);

// A disc-tray paper: its name or its keyword holds "tray" together with
// "cd", "dvd" or "disc", in any order (A-Z folded).
bool IsDiscTrayPaper(const Paper& paper);
// The first disc-tray paper in the printer's order.
const Paper* FindDiscTrayPaper(const Printer& printer);

// IPP print-quality: 3 draft, 4 normal, 5 high; nullopt for the default and
// for a positive quality (see ResolutionForQuality).
std::optional<int> IppQualityFor(int printQuality);
const Resolution* ResolutionForQuality(const Printer& printer, int printQuality);
// The resolution a job of `mode` prints at: the one its quality names, else
// the printer's default.
Resolution JobResolution(const Printer& printer, const DeviceMode& mode);
// The paper a job of `mode` prints on: the mode's paper when the printer
// has it, else the printer's default paper.
const Paper& JobPaper(const Printer& printer, const DeviceMode& mode);

// The options of a job printed with `mode` on `printer`: the paper, source,
// media type and quality, the copies, portrait, no scaling, one page per
// sheet, and the mode's further PPD choices.
using JobOptionList = std::vector<std::pair<std::string, std::string>>;
JobOptionList JobOptions(const Printer& printer, const DeviceMode& mode);

}  // namespace platform
