// A German desktop sets LC_NUMERIC to a locale whose decimal point is ",".
// Tests of what the program writes and reads switch to it with this.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

// Sets a German LC_NUMERIC; builds the locale once into the build tree with
// localedef when the machine has none installed.
inline bool SetGermanNumbers() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            return true;
        }
    }
    const std::filesystem::path dir =
        std::filesystem::path(PLAKATO_BIN_DIR) / ".." / "test-locales";
    if (!std::filesystem::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC")) {
        std::filesystem::create_directories(dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef reports warnings through its exit code too; the files
        // it leaves are what counts.
        (void)std::system(command.c_str());
    }
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

}  // namespace test_support
