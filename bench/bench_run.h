// What the benchmarks share: timing the best of several runs and running a
// program with its peak memory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The shortest of `runs` runs of `work`, in seconds; exits when a run fails.
double BestOf(int runs, const std::function<bool()>& work);

// Runs a program (no shell) with its output thrown away; gives its peak
// resident size in kilobytes through `peakKb` and the processor time it
// took, user and system, through `cpuSeconds`. True when it exited with 0.
bool Run(const std::vector<std::string>& args, long* peakKb = nullptr,
         double* cpuSeconds = nullptr);

}  // namespace bench
