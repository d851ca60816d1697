/*
 * Maps small numbers for paper sources and media types to a printer's own choice keywords and
 * back, and builds a print job's option list from a device mode. A number is looked up in this
 * order: the disc-tray number picks the first choice that mentions a disc, numbers from
 * kPrinterChoiceBase up index the printer's list directly, and smaller numbers go through keyword
 * tables. NumberOf inverts this and gives a table number only when that number leads back to the
 * same choice. JobOptions then gives each chosen value under both its IPP name and its PPD name.
 */
#include "platform/print/choice_map.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"
#include "platform/text/numbers.h"

namespace platform {

namespace {

// Keywords must already be in the form FoldAZ produces, because they are compared with the folded
// choice keyword.
struct NumberedKeywords {
    int number;
    std::initializer_list<std::wstring_view> keywords;  // folded
};

// Choices are scanned in the printer's order, so when both "Upper" and "Top" exist, number 1 finds
// whichever the printer lists first.
const NumberedKeywords kSources[] = {
    {1, {L"upper", L"top", L"onlyone"}},
    {2, {L"lower", L"bottom"}},
    {3, {L"middle"}},
    {4, {L"manual", L"manualfeed"}},
    {5, {L"envelope"}},
    {6, {L"envmanual", L"envelopemanual"}},
    {7, {L"auto", L"autoselect"}},
    {8, {L"tractor"}},
    {9, {L"smallformat"}},
    {10, {L"largeformat"}},
    {11, {L"largecapacity"}},
    {14, {L"cassette"}},
    {15, {L"formsource"}},
};

const NumberedKeywords kMediaTypes[] = {
    {1, {L"plain", L"standard", L"stationery"}},
    {2, {L"transparency"}},
    {3, {L"glossy"}},
};

bool Contains(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != std::wstring_view::npos;
}

// Substring match in the folded keyword or text, so "CDTray" or "Disc Holder" count as disc
// choices.
bool IsDiscChoice(const PrinterChoice& c) {
    for (const std::wstring& s : {FoldAZ(FromUtf8(c.keyword)), FoldAZ(c.text)})
        for (std::wstring_view word : {L"cd", L"dvd", L"disc", L"disk"})
            if (Contains(s, word))
                return true;
    return false;
}

const PrinterChoice* FindDisc(const std::vector<PrinterChoice>& choices) {
    auto it = std::find_if(choices.begin(), choices.end(), IsDiscChoice);
    return it == choices.end() ? nullptr : &*it;
}

// Example: the number kPrinterChoiceBase + 2 picks choices[2], and a number past the end gives
// nullptr.
const PrinterChoice* FindNumbered(const std::vector<PrinterChoice>& choices, int number,
                                  int discNumber, std::span<const NumberedKeywords> table) {
    if (number == discNumber)
        return FindDisc(choices);
    if (number >= kPrinterChoiceBase) {
        size_t index = static_cast<size_t>(number - kPrinterChoiceBase);
        return index < choices.size() ? &choices[index] : nullptr;
    }
    for (const NumberedKeywords& row : table) {
        if (row.number != number)
            continue;
        for (const PrinterChoice& c : choices)
            for (std::wstring_view k : row.keywords)
                if (FoldAZ(FromUtf8(c.keyword)) == k)
                    return &c;
    }
    return nullptr;
}

// Finds the choice by exact, case-sensitive keyword and returns -1 when it is missing.
int NumberOf(const std::vector<PrinterChoice>& choices, const std::string& keyword, int discNumber,
             std::span<const NumberedKeywords> table) {
    auto it = std::find_if(choices.begin(), choices.end(),
                           [&](const PrinterChoice& c) { return c.keyword == keyword; });
    if (it == choices.end())
        return -1;
    // The disc check comes first, so a disc choice gets discNumber even when its keyword is also
    // in the table.
    if (&*it == FindDisc(choices))
        return discNumber;
    std::wstring folded = FoldAZ(FromUtf8(keyword));
    // Example: with choices "Upper" then "Top", "Upper" gets 1 but "Top" gets kPrinterChoiceBase +
    // 1, because number 1 leads back to "Upper".
    for (const NumberedKeywords& row : table)
        for (std::wstring_view k : row.keywords)
            if (folded == k && FindNumbered(choices, row.number, discNumber, table) == &*it)
                return row.number;
    return kPrinterChoiceBase + static_cast<int>(it - choices.begin());
}

}  // namespace

const PrinterChoice* InputSlotForSource(const Printer& printer, int source) {
    return FindNumbered(printer.inputSlots, source, kSourceDiscTray, kSources);
}

const PrinterChoice* MediaTypeForNumber(const Printer& printer, int mediaType) {
    return FindNumbered(printer.mediaTypes, mediaType, kMediaDiscTray, kMediaTypes);
}

int SourceForInputSlot(const Printer& printer, const std::string& keyword) {
    return NumberOf(printer.inputSlots, keyword, kSourceDiscTray, kSources);
}

int NumberForMediaType(const Printer& printer, const std::string& keyword) {
    return NumberOf(printer.mediaTypes, keyword, kMediaDiscTray, kMediaTypes);
}

bool IsDiscTrayPaper(const Paper& paper) {
    // Drivers name the tray in every order: "CD-R tray G", "CD/DVD Tray
    // (Type F)", "F-Tray CD/DVD"; "Tray 2" and "CD case insert" are no tray.
    auto named = [](const std::wstring& text) {
        return Contains(text, L"tray") &&
               (Contains(text, L"cd") || Contains(text, L"dvd") || Contains(text, L"disc"));
    };
    return named(FoldAZ(paper.name)) || named(FoldAZ(FromUtf8(paper.keyword)));
}

const Paper* FindDiscTrayPaper(const Printer& printer) {
    auto it = std::find_if(printer.papers.begin(), printer.papers.end(), IsDiscTrayPaper);
    return it == printer.papers.end() ? nullptr : &*it;
}

// Uses the IPP print-quality values: 5 is high, 4 is normal and 3 is draft. Any other value is
// left to ResolutionForQuality.
std::optional<int> IppQualityFor(int printQuality) {
    switch (printQuality) {
        case kQualityHigh:
            return 5;
        case kQualityMedium:
            return 4;
        case kQualityLow:
        case kQualityDraft:
            return 3;
        default:
            return std::nullopt;
    }
}

// A positive value counts as a horizontal dpi, and only r.x is compared. Zero or negative values
// never match.
const Resolution* ResolutionForQuality(const Printer& printer, int printQuality) {
    if (printQuality <= 0)
        return nullptr;
    for (const Resolution& r : printer.resolutions)
        if (r.x == printQuality)
            return &r;
    return nullptr;
}

Resolution JobResolution(const Printer& printer, const DeviceMode& mode) {
    if (mode.printQuality)
        if (const Resolution* r = ResolutionForQuality(printer, *mode.printQuality))
            return *r;
    return printer.defaultResolution;
}

// Falls back to the printer's default paper, then to the first one. If neither lookup finds a
// paper, papers must not be empty.
const Paper& JobPaper(const Printer& printer, const DeviceMode& mode) {
    if (mode.paper)
        if (const Paper* p = printer.FindPaper(*mode.paper))
            return *p;
    if (const Paper* p = printer.FindPaper(printer.defaultPaper))
        return *p;
    return printer.papers.front();
}

JobOptionList JobOptions(const Printer& printer, const DeviceMode& mode) {
    JobOptionList options;
    options.emplace_back("media", JobPaper(printer, mode).keyword);
    // PPD drivers read InputSlot and MediaType; IPP names the same choices
    // media-source and media-type. Both go with the job.
    if (mode.defaultSource)
        if (const PrinterChoice* slot = InputSlotForSource(printer, *mode.defaultSource)) {
            options.emplace_back("media-source", slot->keyword);
            options.emplace_back("InputSlot", slot->keyword);
        }
    if (mode.mediaType)
        if (const PrinterChoice* type = MediaTypeForNumber(printer, *mode.mediaType)) {
            options.emplace_back("media-type", type->keyword);
            options.emplace_back("MediaType", type->keyword);
        }
    // A named quality level goes out as IPP print-quality; any other value is tried as a dpi
    // resolution.
    if (mode.printQuality) {
        if (auto quality = IppQualityFor(*mode.printQuality))
            options.emplace_back("print-quality", ToUtf8(FormatInt(*quality)));
        else if (const Resolution* r = ResolutionForQuality(printer, *mode.printQuality))
            options.emplace_back("printer-resolution", r->keyword);
    }
    // Copies are sent only for 2 to 999; one copy needs no option.
    if (mode.copies && *mode.copies > 1 && *mode.copies <= 999)
        options.emplace_back("copies", ToUtf8(FormatInt(*mode.copies)));
    // In IPP, orientation-requested 3 means portrait.
    options.emplace_back("orientation-requested", "3");
    options.emplace_back("print-scaling", "none");
    options.emplace_back("number-up", "1");
    for (const auto& choice : mode.ppdChoices)
        options.push_back(choice);
    return options;
}

}  // namespace platform
