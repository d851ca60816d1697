// A stand-in product for Brisko2's tests: a real program of this computer
// that notes its label and user in a marker file when started. Label and
// marker stand in a line appended to the executable itself:
// "\nSTANDIN <label> <marker path>\n", so that copies differ only there.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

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
    std::ofstream(line.substr(blank + 1), std::ios::app)
        << line.substr(0, blank) << " " << geteuid() << "\n";
    return 0;
}
