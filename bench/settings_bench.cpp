// The exit's settings work on a large settings file: the option values
// written into the text, then the file saved. A hand-written file may hold
// anything, so its size must cost a save no more than its length.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "config/options.h"
#include "config/settings.h"

namespace fs = std::filesystem;

namespace {

// About `bytes` of hand-written lines (UTF-16, two bytes a character).
std::wstring Filler(size_t bytes) {
    std::wstring text;
    for (int i = 0; text.size() * 2 < bytes; ++i) {
        text += L"Note" + std::to_wstring(i) + L" = \"a line the user wrote by hand\"\r\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 20;
    const fs::path folder = fs::temp_directory_path() / "plakato-settings-bench";
    fs::create_directories(folder);
    const std::wstring path = (folder / "Plakato.cfg").wstring();
    const std::wstring filler = Filler(megabytes << 20);
    const struct {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"filler inside [Options]",
         L"[Options]\r\nLanguage = 0\r\n" + filler + L"\r\n[Settings]\r\n"},
        {"filler in a section before",
         L"[Notes]\r\n" + filler + L"\r\n[Options]\r\nLanguage = 0\r\n"},
        {"filler after", L"[Options]\r\nLanguage = 0\r\n\r\n[Notes]\r\n" + filler},
    };
    std::printf("exit with a settings file of %zu MB (goal: under 1 s):\n", megabytes);
    for (const auto& c : cases) {
        // The best of three exits, each from the file as loaded.
        double options = 1e30;
        double save = 1e30;
        for (int run = 0; run < 3; ++run) {
            SetLoadedSettingsText(c.text);
            const auto start = std::chrono::steady_clock::now();
            WriteOptionValues();
            const auto written = std::chrono::steady_clock::now();
            if (!WriteSettingsFile(path)) {
                std::fprintf(stderr, "the save failed\n");
                return 1;
            }
            const auto saved = std::chrono::steady_clock::now();
            options = std::min(options, std::chrono::duration<double>(written - start).count());
            save = std::min(save, std::chrono::duration<double>(saved - written).count());
        }
        std::printf("  %-28s option values %6.3f s + save %6.3f s = %6.3f s (%lld bytes)\n", c.name,
                    options, save, options + save,
                    static_cast<long long>(fs::file_size(folder / "Plakato.cfg")));
    }
    fs::remove_all(folder);
    return 0;
}
