/*
 * Checks ReadFileVersion against ELF files built in memory and against files that are not such ELF
 * files. MakeElf lays out an ELF header, one program header and one note segment described by an
 * ElfShape, and Writer packs each integer in the shape's byte order. The fixture gives each test a
 * fresh temporary folder, writes the bytes there and removes the folder afterwards. A correct note
 * gives its four parts. A different owner, note type or segment type, a cut file or a part above
 * 16 bits gives an all-zero version, and so do a missing path, a folder, an empty file, a script
 * and the test binary itself.
 */
#include "platform/process/file_version.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A minimal ELF file: header, one program header, one note segment.
struct ElfShape {
    // wide picks the 64-bit ELF layout, false the 32-bit one.
    bool wide = true;
    bool bigEndian = false;
    std::string owner = "Plakato";
    uint32_t type = 1;
    // The four 32-bit words of the note's descriptor, which the reader is expected to return as
    // the version.
    uint32_t parts[4] = {2, 2, 0, 0};
    uint32_t segmentType = 4;  // PT_NOTE
    size_t cutAt = 0;          // keep only this many bytes when not 0
};

class Writer {
  public:
    explicit Writer(bool bigEndian) : big_(bigEndian) {}
    // Writes the low `bytes` bytes of v; for example Put(0x0102, 2) appends 02 01 little-endian
    // and 01 02 big-endian.
    void Put(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            int shift = 8 * (big_ ? bytes - 1 - i : i);
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    // Resizes to the absolute length `to`, padding with zeros; it is not a count of bytes to add.
    void Pad(size_t to) { out.resize(to, '\0'); }
    std::string out;

  private:
    bool big_;
};

std::string MakeElf(const ElfShape& s) {
    Writer w(s.bigEndian);
    // Header and program-header sizes differ by class. The note starts right after the single
    // program header: at 120 in a 64-bit file and at 84 in a 32-bit one.
    const size_t header = s.wide ? 64 : 52;
    const size_t entry = s.wide ? 56 : 32;
    const size_t noteAt = header + entry;
    // The note's name size counts the terminating zero ("Plakato" gives 8), and the name itself is
    // padded to a multiple of 4. The note is then 12 header bytes + 8 + 16 descriptor bytes = 36.
    std::string name = s.owner + '\0';
    const size_t nameSize = name.size();
    while (name.size() % 4)
        name += '\0';
    const size_t noteSize = 12 + name.size() + 16;

    w.out = std::string(
        "\x7f"
        "ELF",
        4);
    // Identification bytes: class 2 or 1, data 2 for big-endian or 1, version 1, then zeros up to
    // the 16 identification bytes.
    w.out += static_cast<char>(s.wide ? 2 : 1);
    w.out += static_cast<char>(s.bigEndian ? 2 : 1);
    w.out += '\1';
    w.Pad(16);
    w.Put(2, 2);                    // e_type
    w.Put(62, 2);                   // e_machine
    w.Put(1, 4);                    // e_version
    w.Put(0, s.wide ? 8 : 4);       // e_entry
    w.Put(header, s.wide ? 8 : 4);  // e_phoff
    w.Put(0, s.wide ? 8 : 4);       // e_shoff
    w.Put(0, 4);                    // e_flags
    w.Put(header, 2);               // e_ehsize
    w.Put(entry, 2);                // e_phentsize
    w.Put(1, 2);                    // e_phnum
    // e_shentsize, e_shnum and e_shstrndx are 0: the file has no section headers.
    w.Put(0, 2);
    w.Put(0, 2);
    w.Put(0, 2);
    // The fields above already fill exactly `header` bytes in both classes (64 and 52), so this
    // adds nothing.
    w.Pad(header);
    w.Put(s.segmentType, 4);
    // The 64-bit program header has p_flags right after p_type; the 32-bit one has it after
    // p_memsz.
    if (s.wide) {
        w.Put(4, 4);  // p_flags
        w.Put(noteAt, 8);
        w.Put(noteAt, 8);
        w.Put(noteAt, 8);
        w.Put(noteSize, 8);
        w.Put(noteSize, 8);
        w.Put(4, 8);
    } else {
        // p_offset, p_vaddr and p_paddr all point at the note; p_filesz and p_memsz are its size;
        // then p_flags 4 and p_align 4.
        w.Put(noteAt, 4);
        w.Put(noteAt, 4);
        w.Put(noteAt, 4);
        w.Put(noteSize, 4);
        w.Put(noteSize, 4);
        w.Put(4, 4);
        w.Put(4, 4);
    }
    // Note header: name size, descriptor size 16, then the note type.
    w.Put(nameSize, 4);
    w.Put(16, 4);
    w.Put(s.type, 4);
    w.out += name;
    for (uint32_t part : s.parts)
        w.Put(part, 4);
    if (s.cutAt)
        w.out.resize(s.cutAt);
    return w.out;
}

class FileVersionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fileversion.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir_;
};

TEST_F(FileVersionTest, ReadsTheNoteOrGivesZero) {
    using V = platform::FileVersion;
    struct Case {
        const char* what;
        ElfShape shape;
        V expected;
    };
    ElfShape narrowBig;
    narrowBig.wide = false;
    narrowBig.bigEndian = true;
    narrowBig.parts[0] = 3;
    narrowBig.parts[3] = 7;
    ElfShape otherOwner;
    otherOwner.owner = "Plakatx";
    ElfShape otherType;
    otherType.type = 2;
    ElfShape notANote;
    notANote.segmentType = 1;
    ElfShape cut;
    // 140 bytes is 120 to the note + 12 note header + 8 name bytes, so the file ends exactly where
    // the descriptor would begin.
    cut.cutAt = 64 + 56 + 20;
    ElfShape huge;
    // 0x10000 is 65536, one past the largest 16-bit value; one such part makes the whole result
    // zero, not just that part.
    huge.parts[1] = 0x10000;
    const Case cases[] = {
        {"64-bit little-endian", ElfShape{}, V{2, 2, 0, 0}},
        {"32-bit big-endian", narrowBig, V{3, 2, 0, 7}},
        {"another owner", otherOwner, V{}},
        {"another type", otherType, V{}},
        {"no note segment", notANote, V{}},
        {"cut inside the note", cut, V{}},
        {"a part beyond 16 bits", huge, V{}},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same file "elf".
        EXPECT_EQ(platform::ReadFileVersion(Write("elf", MakeElf(c.shape))), c.expected) << c.what;
    }
}

TEST_F(FileVersionTest, OtherFilesGiveZero) {
    EXPECT_EQ(platform::ReadFileVersion((dir_ / "missing").string()), platform::FileVersion{});
    EXPECT_EQ(platform::ReadFileVersion(dir_.string()), platform::FileVersion{});
    EXPECT_EQ(platform::ReadFileVersion(Write("empty", "")), platform::FileVersion{});
    // An executable script is only read, never run.
    fs::path marker = dir_ / "ran";
    std::string script = Write("script", "#!/bin/sh\ntouch " + marker.string() + "\n");
    // Makes the script executable; the marker file shows whether it was ever run.
    fs::permissions(script, fs::perms::owner_all);
    EXPECT_EQ(platform::ReadFileVersion(script), platform::FileVersion{});
    EXPECT_FALSE(fs::exists(marker));
    // Our own executable carries no such note.
    EXPECT_EQ(platform::ReadFileVersion("/proc/self/exe"), platform::FileVersion{});
}

}  // namespace
