/*
 * Reads a four-part version from a note in an ELF file without loading it. ParseFileVersion checks
 * the identification bytes and reads the file header to find the program header table. It then
 * hands each note segment to FindNote until one holds the version note. Every read goes through
 * the ReadAt callback and stays within fileSize; ReadFileVersion supplies a pread callback over an
 * opened regular file. Any failure, from a short read to a malformed note, gives the all-zero
 * FileVersion.
 */
#include "platform/process/file_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t kNoteSegment = 4;  // PT_NOTE
// Our note is a few dozen bytes; a segment far larger is not worth reading.
constexpr uint64_t kMaxNoteSegment = 1 << 20;
// Keeps phCount * phEntrySize at most 4096 * 65535 bytes, so the size check below cannot overflow.
constexpr uint32_t kMaxProgramHeaders = 4096;

// Numbers in the byte order the file declares.
class Decoder {
  public:
    explicit Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
    // Assembles `bytes` bytes most significant first. For little-endian the last byte comes first,
    // so bytes 01 02 read as 0x0201; big-endian reads them as 0x0102.
    uint64_t Get(const char* p, int bytes) const {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            int index = bigEndian_ ? i : bytes - 1 - i;
            v = (v << 8) | static_cast<unsigned char>(p[index]);
        }
        return v;
    }

  private:
    bool bigEndian_;
};

// Rounds up to a multiple of a non-zero alignment: AlignUp(13, 4) is 16, and AlignUp(16, 4) stays
// 16.
uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Looks for our note among the notes of one segment.
bool FindNote(const std::vector<char>& data, uint64_t alignment, const Decoder& d,
              FileVersion* version) {
    constexpr uint64_t kOwnerSize = sizeof(FileVersionNoteOwner);
    uint64_t pos = 0;
    // Each note starts with a 12-byte header of name size, descriptor size and type, and its name
    // and descriptor are each padded to the alignment. With nameSize 8 and descSize 16 at pos 0,
    // name is 12, desc is 20 and next is 36.
    while (data.size() - pos >= 12) {
        uint64_t nameSize = d.Get(&data[pos], 4);
        uint64_t descSize = d.Get(&data[pos + 4], 4);
        uint64_t type = d.Get(&data[pos + 8], 4);
        uint64_t name = pos + 12;
        uint64_t desc = AlignUp(name + nameSize, alignment);
        uint64_t next = AlignUp(desc + descSize, alignment);
        // The descriptor must lie wholly inside the segment. Because desc lies past the name, this
        // also keeps the name bytes inside before memcmp reads them.
        if (desc > data.size() || descSize > data.size() - desc) {
            return false;
        }
        if (type == FileVersionNoteType && nameSize == kOwnerSize && descSize == 16 &&
            std::memcmp(&data[name], FileVersionNoteOwner, kOwnerSize) == 0) {
            uint64_t parts[4];
            for (int i = 0; i < 4; ++i) {
                parts[i] = d.Get(&data[desc + 4 * i], 4);
                // Each part must fit a 16-bit field of FileVersion; one larger value rejects the
                // whole segment.
                if (parts[i] > 0xFFFF) {
                    return false;
                }
            }
            *version = {static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                        static_cast<uint16_t>(parts[2]), static_cast<uint16_t>(parts[3])};
            return true;
        }
        if (next <= pos || next > data.size()) {
            return false;
        }
        pos = next;
    }
    return false;
}

}  // namespace

FileVersion ParseFileVersion(uint64_t fileSize, const ReadAt& read) {
    char ident[16];
    if (fileSize < 16 || !read(0, 16, ident) ||
        std::memcmp(ident,
                    "\x7f"
                    "ELF",
                    4) != 0) {
        return {};
    }
    // Byte 4 gives the class (1 for 32-bit, 2 for 64-bit) and byte 5 the byte order (1
    // little-endian, 2 big-endian); any other value is not parsed.
    bool wide = ident[4] == 2;
    if ((ident[4] != 1 && !wide) || (ident[5] != 1 && ident[5] != 2)) {
        return {};
    }
    Decoder d(ident[5] == 2);

    // The header fields that locate the program headers.
    const uint64_t headerSize = wide ? 64 : 52;
    char header[64];
    if (fileSize < headerSize || !read(0, headerSize, header)) {
        return {};
    }
    uint64_t phOffset = wide ? d.Get(header + 32, 8) : d.Get(header + 28, 4);
    uint64_t phEntrySize = d.Get(header + (wide ? 54 : 42), 2);
    uint64_t phCount = d.Get(header + (wide ? 56 : 44), 2);
    // An entry shorter than the standard program header would place the fields read below outside
    // it.
    const uint64_t minEntry = wide ? 56 : 32;
    if (phCount == 0 || phCount > kMaxProgramHeaders || phEntrySize < minEntry ||
        phOffset > fileSize || phCount * phEntrySize > fileSize - phOffset) {
        return {};
    }

    std::vector<char> entry(phEntrySize);
    for (uint64_t i = 0; i < phCount; ++i) {
        if (!read(phOffset + i * phEntrySize, phEntrySize, entry.data())) {
            return {};
        }
        const char* e = entry.data();
        if (d.Get(e, 4) != kNoteSegment) {
            continue;
        }
        uint64_t offset = wide ? d.Get(e + 8, 8) : d.Get(e + 4, 4);
        uint64_t size = wide ? d.Get(e + 32, 8) : d.Get(e + 16, 4);
        uint64_t alignment = wide ? d.Get(e + 48, 8) : d.Get(e + 28, 4);
        // An empty, oversized or out-of-file segment is skipped rather than failing, so a later
        // note segment can still hold the version.
        if (size == 0 || size > kMaxNoteSegment || offset > fileSize || size > fileSize - offset) {
            continue;
        }
        std::vector<char> data(size);
        if (!read(offset, size, data.data())) {
            continue;
        }
        FileVersion version;
        // Only an alignment of 8 is honoured; any other value, 0 and 1 included, walks the notes
        // at 4.
        if (FindNote(data, alignment == 8 ? 8 : 4, d, &version)) {
            return version;
        }
    }
    return {};
}

FileVersion ReadFileVersion(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {};
    }
    struct stat st;
    FileVersion version;
    // Only regular files are parsed; a directory, device or FIFO gives the zero version.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // pread may return fewer bytes than asked, so it loops. A return of 0 at end of file, or
        // an error, ends the read with false.
        auto read = [fd](uint64_t offset, uint64_t size, char* out) {
            uint64_t done = 0;
            while (done < size) {
                ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
                if (n <= 0) {
                    return false;
                }
                done += static_cast<uint64_t>(n);
            }
            return true;
        };
        version = ParseFileVersion(static_cast<uint64_t>(st.st_size), read);
    }
    close(fd);
    return version;
}

}  // namespace platform
