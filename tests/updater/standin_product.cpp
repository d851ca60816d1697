// A stand-in product for Brisko2's tests: a real program of this computer
// that notes its label and user in a marker file when started. Label and
// marker stand in a line appended to the executable itself:
// "\nSTANDIN <label> <marker path>\n", so that copies differ only there.
// A relative marker path counts from the program's folder.
// Like Plakato it first resolves an update a killed Brisko2 left, unless
// another program holds the installation's lock, and notes how
// ("finished", "undone") after its user.
#include <unistd.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/update_lock.h"

int main() {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(self), std::istreambuf_iterator<char>()};
    const size_t at = bytes.rfind("\nSTANDIN ");
    if (at == std::string::npos) {
        return 1;
    }
    const size_t start = at + 9;
    const size_t end = bytes.find('\n', start);
    const std::string line = bytes.substr(start, end - start);
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        return 1;
    }
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const char* recovered = "";
    switch (platform::RecoverInterruptedUpdateUnlessBusy(folder)) {
        case platform::UpdateRecovery::Nothing:
            break;
        case platform::UpdateRecovery::Finished:
            recovered = " finished";
            break;
        case platform::UpdateRecovery::Undone:
            recovered = " undone";
            break;
        case platform::UpdateRecovery::Failed:
            recovered = " failed";
            break;
    }
    // A relative marker lies beside the program.
    std::filesystem::path marker = line.substr(blank + 1);
    if (marker.is_relative()) {
        marker = std::filesystem::path(folder) / marker;
    }
    std::ofstream(marker, std::ios::app)
        << line.substr(0, blank) << " " << geteuid() << recovered << "\n";
    return 0;
}
