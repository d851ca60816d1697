// The check that a downloaded program is whole before it is installed.
#include "updater/elf_check.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string rather
// than an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ElfCheckTest, OnlyWholeProgramsOfThisComputerPass) {
    const std::string brisko = FileBytes(PLAKATO_BIN_DIR "/Brisko2");
    const std::string small = FileBytes(PLAKATO_SOURCE_DIR "/fuzz/corpus/elf_check/small-program");
    // The program must exceed 5000 bytes so that the 5000-byte cut really is shorter than the
    // whole file.
    ASSERT_GT(brisko.size(), 5000u);
    std::string otherMachine = small;
    // Offset 18 of an ELF header holds e_machine, so adding one keeps the file whole but names
    // another architecture.
    otherMachine[18] = static_cast<char>(otherMachine[18] + 1);
    // Keeps only the 64-byte ELF header and drops everything after it.
    std::string sharedObjectHeaderOnly = small.substr(0, sizeof(Elf64_Ehdr));
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
    };
    const Case cases[] = {
        {"Brisko2", brisko, true},
        {"a small program", small, true},
        {"with bytes after it", small + "tail", true},
        {"cut after 5000 bytes", brisko.substr(0, 5000), false},
        {"cut by one byte", brisko.substr(0, brisko.size() - 1), false},
        {"a small one cut by one byte", small.substr(0, small.size() - 1), false},
        {"a header alone", sharedObjectHeaderOnly, false},
        {"a script", "#!/bin/sh\necho new\n", false},
        {"empty", "", false},
        {"another machine", otherMachine, false},
    };
    // Bytes after the program are accepted, while any cut, even a single byte, fails.
    for (const Case& c : cases) {
        EXPECT_EQ(IsCompleteElfBytes(c.bytes, NativeElfKind()), c.whole) << c.name;
    }
}

}  // namespace
