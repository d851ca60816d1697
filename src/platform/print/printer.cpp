/*
 * Reads a CUPS queue's printer description (PPD) into a Printer: its papers, input slots, media
 * types and resolutions, each with a default, plus the constraints between options. It also lists
 * the queues and names the default one. LoadPrinter has CUPS write the description to a file,
 * reads it through LoadPrinterFromPpd and then deletes the file. Each default falls back to
 * another value when the description's own default is not among the choices that were read. The
 * Find lookups return pointers into the Printer's vectors, so those pointers stay valid only while
 * that Printer is alive and unchanged.
 */
#include "platform/print/printer.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/print/constraints.h"
#include "platform/text/codecs.h"

// The PPD interface is marked deprecated, but it is the only place where a
// queue's own paper names survive; IPP renames papers of standard sizes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace platform {

namespace {

// `error` is optional throughout, so callers that only need success or failure pass nullptr.
void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// A linear scan that returns the first match, so a duplicate keyword later in the list is never
// found. The result points into `list`.
template <typename List>
auto FindByKeyword(const List& list, std::string_view keyword) -> decltype(&list[0]) {
    for (const auto& item : list)
        if (item.keyword == keyword)
            return &item;
    return nullptr;
}

// When the description lacks `option`, the list is empty and `defaultChoice` is not touched. A
// choice with empty display text is shown by its keyword.
std::vector<PrinterChoice> ReadChoices(ppd_file_t* ppd, const char* option,
                                       std::string* defaultChoice) {
    std::vector<PrinterChoice> choices;
    ppd_option_t* o = ppdFindOption(ppd, option);
    if (!o)
        return choices;
    for (int i = 0; i < o->num_choices; ++i) {
        const ppd_choice_t& c = o->choices[i];
        choices.push_back({c.choice, FromUtf8(c.text[0] ? c.text : c.choice)});
    }
    // The description's default counts only if it names a choice that was read. Otherwise the
    // first choice becomes the default.
    if (FindByKeyword(choices, o->defchoice))
        *defaultChoice = o->defchoice;
    else if (!choices.empty())
        *defaultChoice = choices.front().keyword;
    return choices;
}

// A paper whose numbers make no sense is left out; an imageable area that
// does not lie on the paper becomes the whole paper.
std::optional<Paper> ReadPaper(ppd_file_t* ppd, const ppd_size_t& size) {
    auto finite = [](float v) { return std::isfinite(v); };
    // PPD sizes are in points. Zero, negative, NaN, infinite or absurdly large sizes drop the
    // paper entirely.
    if (!finite(size.width) || !finite(size.length) || size.width <= 0 || size.length <= 0 ||
        size.width > 100000 || size.length > 100000)
        return std::nullopt;
    Paper p;
    p.keyword = size.name;
    p.width = size.width;
    p.length = size.length;
    p.left = size.left;
    p.bottom = size.bottom;
    p.right = size.right;
    p.top = size.top;
    // For example, A4 is 595 by 842 points. Left 18 and right 577 keep the area, but a right edge
    // of 600 lies off the paper, so the imageable area becomes 0,0 to 595,842.
    bool areaOk = finite(size.left) && finite(size.bottom) && finite(size.right) &&
                  finite(size.top) && p.left >= 0 && p.bottom >= 0 && p.left < p.right &&
                  p.bottom < p.top && p.right <= p.width && p.top <= p.length;
    if (!areaOk) {
        p.left = p.bottom = 0;
        p.right = p.width;
        p.top = p.length;
    }
    ppd_choice_t* choice = ppdFindChoice(ppdFindOption(ppd, "PageSize"), size.name);
    p.name = FromUtf8(choice && choice->text[0] ? choice->text : size.name);
    return p;
}

}  // namespace

const Paper* Printer::FindPaper(std::string_view keyword) const {
    return FindByKeyword(papers, keyword);
}
const PrinterChoice* Printer::FindInputSlot(std::string_view keyword) const {
    return FindByKeyword(inputSlots, keyword);
}
const PrinterChoice* Printer::FindMediaType(std::string_view keyword) const {
    return FindByKeyword(mediaTypes, keyword);
}
const Resolution* Printer::FindResolution(std::string_view keyword) const {
    return FindByKeyword(resolutions, keyword);
}

// Accepts "300dpi", which gives x = y = 300, or "600x300dpi", which gives x 600 and y 300. Each
// number must be 1 to 100000, and nothing may follow "dpi". A negative number is refused by the
// lower bound. The keyword is kept exactly as given.
std::optional<Resolution> ParseResolution(std::string_view keyword) {
    auto number = [](std::string_view& s) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end == s.data() || v < 1 || v > 100000)
            return std::nullopt;
        s.remove_prefix(end - s.data());
        return v;
    };
    std::string_view rest = keyword;
    auto x = number(rest);
    if (!x)
        return std::nullopt;
    std::optional<int> y = x;
    if (!rest.empty() && rest.front() == 'x') {
        rest.remove_prefix(1);
        y = number(rest);
        if (!y)
            return std::nullopt;
    }
    if (rest != "dpi")
        return std::nullopt;
    return Resolution{std::string(keyword), *x, *y};
}

std::optional<Printer> LoadPrinterFromPpd(const std::string& name, const std::string& ppdPath,
                                          std::string* error) {
    ppd_file_t* ppd = ppdOpenFile(ppdPath.c_str());
    if (!ppd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        SetError(error, "cannot read the printer description of " + name + ": " +
                            ppdErrorString(status) + " (line " + std::to_string(line) + ")");
        return std::nullopt;
    }
    Printer printer;
    printer.name = name;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        // The custom size is a range, not a paper.
        if (std::string_view(ppd->sizes[i].name) == "Custom")
            continue;
        if (auto paper = ReadPaper(ppd, ppd->sizes[i]))
            printer.papers.push_back(*paper);
    }
    std::string defaultPaper;
    // Papers come from the description's sizes, so only the PageSize default is wanted here and
    // the returned list is dropped.
    ReadChoices(ppd, "PageSize", &defaultPaper);
    // If the description's default names no paper that was read, including an empty default when
    // PageSize is missing, the first paper is used instead. With no papers at all, the load fails
    // further down.
    printer.defaultPaper = printer.FindPaper(defaultPaper) || printer.papers.empty()
                               ? defaultPaper
                               : printer.papers.front().keyword;
    printer.inputSlots = ReadChoices(ppd, "InputSlot", &printer.defaultInputSlot);
    printer.mediaTypes = ReadChoices(ppd, "MediaType", &printer.defaultMediaType);

    std::string defaultResolution;
    for (const PrinterChoice& c : ReadChoices(ppd, "Resolution", &defaultResolution))
        if (auto r = ParseResolution(c.keyword))
            printer.resolutions.push_back(*r);
    // The resolution default is chosen in this order: the listed default, then a parsable
    // DefaultResolution attribute, then the first listed resolution, and last 300dpi.
    if (const Resolution* r = printer.FindResolution(defaultResolution)) {
        printer.defaultResolution = *r;
    } else if (ppd_attr_t* attr = ppdFindAttr(ppd, "DefaultResolution", nullptr);
               attr && attr->value && ParseResolution(attr->value)) {
        printer.defaultResolution = *ParseResolution(attr->value);
    } else if (!printer.resolutions.empty()) {
        printer.defaultResolution = printer.resolutions.front();
    } else {
        printer.defaultResolution = {"300dpi", 300, 300};
    }
    printer.constraints = std::make_shared<PpdConstraints>(ppd);

    // The whole description is read before this check, so a paperless queue still fails with this
    // message rather than an earlier one.
    if (printer.papers.empty()) {
        SetError(error, "the printer " + name + " reports no paper");
        return std::nullopt;
    }
    return printer;
}

std::optional<Printer> LoadPrinter(const std::string& name, std::string* error) {
    const char* path = cupsGetPPD2(CUPS_HTTP_DEFAULT, name.c_str());
    if (!path) {
        SetError(error,
                 "cannot get the printer description of " + name + ": " + cupsLastErrorString());
        return std::nullopt;
    }
    std::string file = path;  // cupsGetPPD2 reuses its buffer
    std::optional<Printer> printer = LoadPrinterFromPpd(name, file, error);
    // The downloaded file is deleted whether or not it could be read.
    unlink(file.c_str());
    return printer;
}

std::vector<std::string> ListPrinters() {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<std::string> names;
    // Instances of a queue are skipped, so each queue is listed once. Sorting and unique then also
    // remove repeated names.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            names.push_back(dests[i].name);
    cupsFreeDests(n, dests);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::string> DefaultPrinterName() {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::optional<std::string> name;
    // With no name given, cupsGetDest picks the default destination. Without a default, the result
    // is nullopt.
    if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests))
        name = d->name;
    cupsFreeDests(n, dests);
    return name;
}

}  // namespace platform

#pragma GCC diagnostic pop
