/*
 * Checks that an ELF image, read through a caller's reader, is a whole executable or shared object
 * of this computer's kind. IsCompleteElf matches the identification bytes against an ElfKind,
 * normally the one NativeElfKind reads once from /proc/self/exe. CheckImage, built for the 32- or
 * 64-bit structures, then tests that the program header table, every segment and every file-backed
 * section end within the file size. IsCompleteElfBytes and IsCompleteElfFile supply readers over
 * memory and over a descriptor.
 */
#include "updater/elf_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// end = offset + count * size, false when it overflows or passes `limit`.
bool FitsIn(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t limit) {
    // The division test rejects an end that would wrap past UINT64_MAX before the sum is formed.
    // For offset 64, count 3 and size 56 the end is 232, which a limit of 232 still accepts.
    if (size != 0 && count > (UINT64_MAX - offset) / size) {
        return false;
    }
    return offset + count * size <= limit;
}

template <typename Ehdr, typename Phdr, typename Shdr>
bool CheckImage(const ElfReader& read, std::uint64_t fileSize, const ElfKind& kind) {
    Ehdr header;
    if (fileSize < sizeof header || !read(0, &header, sizeof header)) {
        return false;
    }
    // Comparing e_ehsize with the structure's size also rules out headers of another layout that
    // passed the class test.
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT ||
        header.e_machine != kind.machine || (header.e_type != ET_EXEC && header.e_type != ET_DYN) ||
        header.e_ehsize != sizeof(Ehdr)) {
        return false;
    }

    // A program needs its program headers and at least one loaded segment.
    if (header.e_phnum == 0 || header.e_phnum == PN_XNUM || header.e_phentsize != sizeof(Phdr) ||
        !FitsIn(header.e_phoff, header.e_phnum, sizeof(Phdr), fileSize)) {
        return false;
    }
    std::vector<Phdr> segments(header.e_phnum);
    if (!read(header.e_phoff, segments.data(), segments.size() * sizeof(Phdr))) {
        return false;
    }
    bool loads = false;
    for (const Phdr& segment : segments) {
        // A count of 1 with size p_filesz checks that the segment's file bytes end within the
        // file; its memory size is not checked.
        if (!FitsIn(segment.p_offset, 1, segment.p_filesz, fileSize)) {
            return false;
        }
        loads = loads || segment.p_type == PT_LOAD;
    }
    if (!loads) {
        return false;
    }

    // The section table usually closes the file: a cut file loses it first.
    if (header.e_shoff == 0) {
        return true;
    }
    if (header.e_shnum == 0 || header.e_shentsize != sizeof(Shdr) ||
        !FitsIn(header.e_shoff, header.e_shnum, sizeof(Shdr), fileSize)) {
        return false;
    }
    std::vector<Shdr> sections(header.e_shnum);
    if (!read(header.e_shoff, sections.data(), sections.size() * sizeof(Shdr))) {
        return false;
    }
    for (const Shdr& section : sections) {
        // SHT_NOBITS sections such as .bss take no bytes in the file, so their offset and size are
        // not tested.
        if (section.sh_type != SHT_NOBITS &&
            !FitsIn(section.sh_offset, 1, section.sh_size, fileSize)) {
            return false;
        }
    }
    return true;
}

ElfKind ReadKind() {
    ElfKind kind;
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return kind;
    }
    // Twenty bytes reach e_machine, which follows the 16 identification bytes and the 2-byte
    // e_type. Copying it raw gives the value in host order, which IsCompleteElf requires to be the
    // file's order.
    unsigned char ident[20];
    if (pread(fd, ident, sizeof ident, 0) == static_cast<ssize_t>(sizeof ident) &&
        std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        kind.elfClass = ident[EI_CLASS];
        kind.data = ident[EI_DATA];
        std::memcpy(&kind.machine, ident + 18, sizeof kind.machine);
    }
    close(fd);
    return kind;
}

unsigned char HostData() {
    const std::uint16_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    // The probe's first byte in memory is 1 only on a little-endian host.
    return first == 1 ? ELFDATA2LSB : ELFDATA2MSB;
}

}  // namespace

ElfKind NativeElfKind() {
    static const ElfKind kind = ReadKind();
    return kind;
}

bool IsCompleteElf(const ElfReader& read, std::uint64_t fileSize, const ElfKind& kind) {
    unsigned char ident[EI_NIDENT];
    if (fileSize < sizeof ident || !read(0, ident, sizeof ident) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_CLASS] != kind.elfClass ||
        ident[EI_DATA] != kind.data || kind.data != HostData()) {
        return false;
    }
    if (kind.elfClass == ELFCLASS64) {
        return CheckImage<Elf64_Ehdr, Elf64_Phdr, Elf64_Shdr>(read, fileSize, kind);
    }
    if (kind.elfClass == ELFCLASS32) {
        return CheckImage<Elf32_Ehdr, Elf32_Phdr, Elf32_Shdr>(read, fileSize, kind);
    }
    return false;
}

bool IsCompleteElfBytes(std::string_view bytes, const ElfKind& kind) {
    const ElfReader read = [&](std::uint64_t offset, void* to, std::size_t size) {
        // Testing the offset first keeps bytes.size() - offset from wrapping.
        if (offset > bytes.size() || size > bytes.size() - offset) {
            return false;
        }
        std::memcpy(to, bytes.data() + offset, size);
        return true;
    };
    return IsCompleteElf(read, bytes.size(), kind);
}

bool IsCompleteElfFile(int fd, const ElfKind& kind) {
    struct stat info;
    // A non-regular file, whose st_size need not give its length, is rejected.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const ElfReader read = [fd](std::uint64_t offset, void* to, std::size_t size) {
        auto* bytes = static_cast<char*>(to);
        while (size > 0) {
            const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
            // An interrupted read is retried. A read of 0 bytes means the file ended early, so the
            // check fails.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return true;
    };
    return IsCompleteElf(read, static_cast<std::uint64_t>(info.st_size), kind);
}
