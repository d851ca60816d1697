// Hands a finished PDF to the CUPS server as one job.
#pragma once

#include <cstdio>
#include <string>

#include "platform/print/choice_map.h"

namespace platform {

// Sends the whole of `pdf` (read from its start) to `printer` as one job
// named `title` (UTF-8) with `options`. Gives the job id, or 0 with `error`
// set; a job that was created but not completed is cancelled.
int SubmitPdfJob(const std::string& printer, const std::string& title, std::FILE* pdf,
                 const JobOptionList& options, std::string* error);

}  // namespace platform
