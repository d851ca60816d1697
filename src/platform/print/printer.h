// Printers of the CUPS server: their papers, input slots, media types and
// resolutions. Paper names come from the queue's PPD, because IPP merges a
// paper of a standard size into the standard one and drops its name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The printer's PPD, kept open to ask libcups about its constraints
// (constraints.h).
class PpdConstraints;

// One choice of a printer option: the PPD keyword and the text users see.
struct PrinterChoice {
    std::string keyword;
    std::wstring text;
};

// Lengths in points (1/72 inch), as the PPD gives them. The imageable area
// lies within the paper: left < right <= width, bottom < top <= length,
// measured from the lower left corner.
struct Paper {
    std::string keyword;
    std::wstring name;
    double width = 0;
    double length = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

struct Resolution {
    std::string keyword;  // "600dpi", "600x1200dpi"
    int x = 0;
    int y = 0;
};

struct Printer {
    std::string name;           // the CUPS queue name
    std::vector<Paper> papers;  // in the printer's order
    std::vector<PrinterChoice> inputSlots;
    std::vector<PrinterChoice> mediaTypes;
    std::vector<Resolution> resolutions;
    std::string defaultPaper;  // keywords of the printer's defaults
    std::string defaultInputSlot;
    std::string defaultMediaType;
    Resolution defaultResolution;  // 300 dpi when the PPD names none
    // Shared by the copies of one loaded printer; null when the printer was
    // not read from a PPD (it then has no constraints).
    std::shared_ptr<PpdConstraints> constraints;

    // Lookups by keyword; nullptr when the printer has no such choice.
    const Paper* FindPaper(std::string_view keyword) const;
    const PrinterChoice* FindInputSlot(std::string_view keyword) const;
    const PrinterChoice* FindMediaType(std::string_view keyword) const;
    const Resolution* FindResolution(std::string_view keyword) const;
};

// The names of the server's queues, sorted.
std::vector<std::string> ListPrinters();
// The server's (or the user's lpoptions) default queue; nullopt when none.
std::optional<std::string> DefaultPrinterName();
// Reads the queue's PPD. nullopt with `error` set when the queue is unknown
// or its PPD cannot be read; a printer without any paper is an error too.
std::optional<Printer> LoadPrinter(const std::string& name, std::string* error = nullptr);
// Parses a PPD file directly (the same rules as LoadPrinter).
std::optional<Printer> LoadPrinterFromPpd(const std::string& name, const std::string& ppdPath,
                                          std::string* error = nullptr);

// "600dpi" or "600x1200dpi" with values from 1 to 100000; nullopt otherwise.
std::optional<Resolution> ParseResolution(std::string_view keyword);

}  // namespace platform
