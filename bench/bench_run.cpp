/*
 * Times repeated work and runs child programs for the benchmarks. BestOf keeps the fastest of
 * several timed calls. Run spawns a program directly, waits for it and reads its peak memory and
 * processor time from the kernel's usage record.
 */
#include "bench_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace bench {

double BestOf(int runs, const std::function<bool()>& work) {
    // Starts far above any real time, so the first run always replaces it; with runs of zero or
    // less this value is what comes back.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "a run failed\n");
            std::exit(1);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

bool Run(const std::vector<std::string>& args, long* peakKb, double* cpuSeconds) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path without searching PATH; the child's standard output goes
    // to /dev/null while its standard error stays.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    if (peakKb) {
        *peakKb = usage.ru_maxrss;
    }
    if (cpuSeconds) {
        // For example, 1 s and 250000 µs give 1.25 s.
        auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // A child killed by a signal still fills peakKb and cpuSeconds but gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
