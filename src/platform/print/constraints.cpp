#include "platform/print/constraints.h"

#include <cups/cups.h>

#include "platform/print/choice_map.h"

// The constraints live only in the PPD interface, which is marked
// deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace platform {

namespace {

// cups_option_t copies of `options`, freed at the end of the scope.
class CupsOptions {
  public:
    explicit CupsOptions(const ChoiceList& options) {
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    }
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;
    ~CupsOptions() { cupsFreeOptions(count, list); }

    ChoiceList ToList() const {
        ChoiceList options;
        for (int i = 0; i < count; ++i)
            options.emplace_back(list[i].name, list[i].value);
        return options;
    }

    int count = 0;
    cups_option_t* list = nullptr;
};

const std::string* ValueOf(const ChoiceList& options, std::string_view name) {
    const std::string* value = nullptr;
    for (const auto& [n, v] : options)
        if (n == name)
            value = &v;  // the last one counts, as with cupsAddOption
    return value;
}

// The job's options with the PPD's own names for the paper and the
// resolution, which libcups does not take from every IPP name.
ChoiceList MarkedOptions(const Printer& printer, const DeviceMode& mode) {
    ChoiceList options = JobOptions(printer, mode);
    options.emplace_back("PageSize", JobPaper(printer, mode).keyword);
    if (mode.printQuality)
        if (const Resolution* r = ResolutionForQuality(printer, *mode.printQuality))
            options.emplace_back("Resolution", r->keyword);
    return options;
}

// Writes the paper, slot, media type and resolution that `resolved` gives
// into `mode`; false when one of them is not a choice of the printer.
bool TakeResolved(const Printer& printer, const ChoiceList& resolved, DeviceMode& mode) {
    if (const std::string* paper = ValueOf(resolved, "PageSize")) {
        if (!printer.FindPaper(*paper))
            return false;
        mode.paper = *paper;
    }
    if (const std::string* slot = ValueOf(resolved, "InputSlot")) {
        const PrinterChoice* now =
            mode.defaultSource ? InputSlotForSource(printer, *mode.defaultSource) : nullptr;
        if (!now || now->keyword != *slot) {
            int number = SourceForInputSlot(printer, *slot);
            if (number < 0)
                return false;
            mode.defaultSource = number;
        }
    }
    if (const std::string* type = ValueOf(resolved, "MediaType")) {
        const PrinterChoice* now =
            mode.mediaType ? MediaTypeForNumber(printer, *mode.mediaType) : nullptr;
        if (!now || now->keyword != *type) {
            int number = NumberForMediaType(printer, *type);
            if (number < 0)
                return false;
            mode.mediaType = number;
        }
    }
    if (const std::string* keyword = ValueOf(resolved, "Resolution")) {
        const Resolution* r = printer.FindResolution(*keyword);
        if (!r)
            return false;
        if (r->keyword != JobResolution(printer, mode).keyword)
            mode.printQuality = r->x;
    }
    return true;
}

}  // namespace

PpdConstraints::~PpdConstraints() {
    ppdClose(ppd_);
}

int PpdConstraints::Conflicts(const ChoiceList& options) {
    std::lock_guard lock(mutex_);
    CupsOptions marked(options);
    ppdMarkDefaults(ppd_);
    cupsMarkOptions(ppd_, marked.count, marked.list);
    return ppdConflicts(ppd_);
}

std::optional<ChoiceList> PpdConstraints::Resolve(const ChoiceList& options,
                                                  std::string_view keep) {
    std::lock_guard lock(mutex_);
    CupsOptions resolved(options);
    ppdMarkDefaults(ppd_);
    cupsMarkOptions(ppd_, resolved.count, resolved.list);
    std::string keepName(keep);
    const std::string* keepValue = keep.empty() ? nullptr : ValueOf(options, keep);
    if (!cupsResolveConflicts(ppd_, keepValue ? keepName.c_str() : nullptr,
                              keepValue ? keepValue->c_str() : nullptr, &resolved.count,
                              &resolved.list))
        return std::nullopt;
    return resolved.ToList();
}

bool HasConflicts(const Printer& printer, const DeviceMode& mode) {
    return printer.constraints && printer.constraints->Conflicts(MarkedOptions(printer, mode)) > 0;
}

bool ResolveConflicts(const Printer& printer, DeviceMode& mode, std::string_view keep) {
    if (!HasConflicts(printer, mode))
        return true;
    // First what libcups changes around the option to keep, then around any.
    for (std::string_view kept : {keep, std::string_view()}) {
        std::optional<ChoiceList> resolved =
            printer.constraints->Resolve(MarkedOptions(printer, mode), kept);
        DeviceMode tried = mode;
        if (resolved && TakeResolved(printer, *resolved, tried) && !HasConflicts(printer, tried)) {
            mode = tried;
            return true;
        }
    }
    DeviceMode defaults = mode;
    defaults.paper.reset();
    defaults.defaultSource.reset();
    defaults.mediaType.reset();
    defaults.printQuality.reset();
    if (HasConflicts(printer, defaults))
        return false;
    mode = defaults;
    return true;
}

}  // namespace platform

#pragma GCC diagnostic pop
