/*
 * Implements the test helpers. The constructor makes a uniquely named folder under the system
 * temporary directory, and every path helper joins a name onto it, with the wide forms converted
 * through FromUtf8. The destructor first gives every subfolder mode 0755, so that folders a test
 * made read-only can be emptied, then removes the tree and ignores every error.
 * RunWithoutPrivileges runs a step in a forked child and passes its answer back through the exit
 * code.
 */
#include "tests/platform/files/temp_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/text/codecs.h"

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/plakato-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the made path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    // mkdtemp makes the folder 0700; widening it lets the child of RunWithoutPrivileges reach
    // inside.
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms(0755), ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::wstring TempFolder::path() const {
    return platform::FromUtf8(path_);
}

std::wstring TempFolder::Path(const std::string& name) const {
    return platform::FromUtf8(NativePath(name));
}

void TempFolder::WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream out(NativePath(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    // flush returns the stream, whose state shows whether opening or writing failed.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + name);
    }
}

std::string TempFolder::ReadBytes(const std::string& name) const {
    std::ifstream in(NativePath(name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + name);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    // directory_iterator yields entries in no set order; the sort keeps comparisons stable.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool RunWithoutPrivileges(const std::function<bool()>& step) {
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Only root switches, the group first, because after setuid the process could no longer
        // change its group. A failed switch exits with 2, which the parent takes as the step not
        // having run.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    // Repeats waitpid until it reports the child.
    while (waitpid(child, &status, 0) < 0) {
    }
    // Exit code 0 or 1 carries the step's answer; a signal or code 2 throws instead.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        throw std::runtime_error("the unprivileged step did not run");
    }
    return WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
