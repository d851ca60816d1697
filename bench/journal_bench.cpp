// The recovery of an update journal of some 330,000 steps, 10 MB, that an
// update killed just after writing it left: the steps' files are gone, so
// what is measured is reading the journal and judging each step.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/update_journal.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    char pattern[] = "/tmp/plakato-journal-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        return 1;
    }
    const std::string folder = pattern;
    const std::string path = folder + "/" + platform::kUpdateJournalName;
    constexpr int kSteps = 330000;
    // Each step a file that is gone and its private name.
    auto write = [&] {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) {
            return 0L;
        }
        std::fputs("Brisko2 update journal 2\n", file);
        for (int step = 0; step < kSteps; ++step) {
            std::fprintf(file, "D\tgone%d\t.Brisko2-aside-%06d\n", step, 100000 + step);
        }
        std::fputs("end\n", file);
        const long size = std::ftell(file);
        return std::fclose(file) == 0 ? size : 0L;
    };
    long bytes = 0;
    double read = 1e9;
    double recovered = 1e9;
    for (int run = 0; run < 3; ++run) {
        bytes = write();
        auto start = std::chrono::steady_clock::now();
        const size_t names = platform::FilesNamedByJournal(folder).size();
        read = std::min(read, Seconds(start));
        start = std::chrono::steady_clock::now();
        const platform::UpdateRecovery answer = platform::RecoverInterruptedUpdate(folder);
        recovered = std::min(recovered, Seconds(start));
        if (bytes == 0 || names != 2 * kSteps || answer != platform::UpdateRecovery::Undone) {
            std::fprintf(stderr, "the journal was not carried out\n");
            return 1;
        }
    }
    std::filesystem::remove_all(folder);
    std::printf("journal of %d steps, %ld bytes: read %.2f s, recovered %.2f s (best of 3)\n",
                kSteps, bytes, read, recovered);
    return 0;
}
