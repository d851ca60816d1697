// A printer's constraints: the choices its PPD forbids together
// (UIConstraints), asked of libcups. A job is checked with the options it
// goes out with, the PPD's defaults standing for every option it leaves
// out, the way cupsd and the filters read it.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/print/device_mode.h"
#include "platform/print/printer.h"

struct ppd_file_s;

namespace platform {

// Options by name and value: PPD options ("PageSize", "TA4") or the IPP
// options libcups maps onto them ("media", "A4").
using ChoiceList = std::vector<std::pair<std::string, std::string>>;

class PpdConstraints {
  public:
    // Takes over `ppd` (a ppd_file_t) and closes it at the end.
    explicit PpdConstraints(ppd_file_s* ppd) : ppd_(ppd) {}
    PpdConstraints(const PpdConstraints&) = delete;
    PpdConstraints& operator=(const PpdConstraints&) = delete;
    ~PpdConstraints();

    // The number of constraints `options` break; 0 when they go together.
    int Conflicts(const ChoiceList& options);
    // `options` with what libcups changes to lift every conflict, never
    // changing the option `keep` (none when empty). nullopt when libcups
    // finds no way.
    std::optional<ChoiceList> Resolve(const ChoiceList& options, std::string_view keep);

  private:
    std::mutex mutex_;  // marking choices changes the open PPD
    ppd_file_s* ppd_;
};

// True when the options a job of `mode` goes out with (JobOptions) break a
// constraint of the printer's PPD. A printer without a PPD has none.
bool HasConflicts(const Printer& printer, const DeviceMode& mode);

// Lifts the conflicts of a job of `mode`, as libcups resolves them, keeping
// the PPD option `keep` ("MediaType", "PageSize") where that is enough:
// what libcups changes goes into the mode's paper, source, media type and
// resolution, and other PPD options into its further choices (worked out
// anew each time). When no resolution fits the mode, the template's choices
// give way to the printer's defaults. False when even the printer's
// defaults conflict (a broken PPD); `mode` is then left as it was.
bool ResolveConflicts(const Printer& printer, DeviceMode& mode, std::string_view keep);

}  // namespace platform
