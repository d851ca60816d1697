// Whether a downloaded file is a whole program for this computer before it
// takes the place of an executable: a cut download must never be installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// The kind of ELF file this computer runs: word size, byte order, machine.
struct ElfKind {
    unsigned char elfClass = 0;  // ELFCLASS32 or ELFCLASS64
    unsigned char data = 0;      // ELFDATA2LSB or ELFDATA2MSB
    std::uint16_t machine = 0;   // EM_X86_64, EM_AARCH64, ...
};

// The kind of Brisko2's own executable; all zero (matching nothing) when it
// cannot be read.
ElfKind NativeElfKind();

// Reads `size` bytes at `offset` into `to`; false when the file holds fewer.
using ElfReader = std::function<bool(std::uint64_t offset, void* to, std::size_t size)>;

// True for an executable or shared object of `kind` whose headers, segments
// and sections all lie inside its `fileSize` bytes. Only the kind's own byte
// order is taken, which is the only one this computer runs.
bool IsCompleteElf(const ElfReader& read, std::uint64_t fileSize, const ElfKind& kind);

// The same for a file in memory and for an open file.
bool IsCompleteElfBytes(std::string_view bytes, const ElfKind& kind);
bool IsCompleteElfFile(int fd, const ElfKind& kind);
