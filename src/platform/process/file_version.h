// The file version our executables carry as an ELF note, read from the file
// without running it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct FileVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t build = 0;
    uint16_t revision = 0;
    bool operator==(const FileVersion&) const = default;
};

// The note: owner name "Plakato", type 1, four 32-bit numbers in the file's
// byte order (major, minor, build, revision).
inline constexpr char FileVersionNoteOwner[] = "Plakato";
inline constexpr uint32_t FileVersionNoteType = 1;

// The version note of the ELF file at `path`. A file that cannot be read, is
// no ELF file or carries no such note gives all zeros.
FileVersion ReadFileVersion(const std::string& path);

// Reads `size` bytes at `offset` into `out`; false when the file is shorter.
using ReadAt = std::function<bool(uint64_t offset, uint64_t size, char* out)>;
// The same over any source of bytes of a file `fileSize` long.
FileVersion ParseFileVersion(uint64_t fileSize, const ReadAt& read);

}  // namespace platform
