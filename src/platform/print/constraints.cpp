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

// Writes what libcups changed in `sent` to get `resolved` into `mode`: the
// paper, slot, media type and resolution into their fields, any other PPD
// option into its further choices. False when a change is not a choice the
// mode can hold.
bool TakeResolved(const Printer& printer, const ChoiceList& sent, const ChoiceList& resolved,
                  DeviceMode& mode) {
    for (const auto& [name, value] : resolved) {
        const std::string* before = ValueOf(sent, name);
        if (before && *before == value)
            continue;
        if (name == "PageSize" || name == "PageRegion") {
            if (!printer.FindPaper(value))
                return false;
            mode.paper = value;
        } else if (name == "InputSlot") {
            int number = SourceForInputSlot(printer, value);
            if (number < 0)
                return false;
            mode.defaultSource = number;
        } else if (name == "MediaType") {
            int number = NumberForMediaType(printer, value);
            if (number < 0)
                return false;
            mode.mediaType = number;
        } else if (name == "Resolution") {
            const Resolution* r = printer.FindResolution(value);
            if (!r)
                return false;
            mode.printQuality = r->x;
        } else if (before) {
            return false;  // one of the job's own IPP options
        } else {
            mode.ppdChoices.emplace_back(name, value);
        }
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
    DeviceMode start = mode;
    start.ppdChoices.clear();
    if (!HasConflicts(printer, start)) {
        mode = start;
        return true;
    }
    // First what libcups changes around the option to keep, then around any.
    const ChoiceList sent = MarkedOptions(printer, start);
    for (std::string_view kept : {keep, std::string_view()}) {
        std::optional<ChoiceList> resolved = printer.constraints->Resolve(sent, kept);
        DeviceMode tried = start;
        if (resolved && TakeResolved(printer, sent, *resolved, tried) &&
            !HasConflicts(printer, tried)) {
            mode = tried;
            return true;
        }
    }
    DeviceMode defaults = start;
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
