// The definitions file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "config/folders.h"
#include "template_print.h"
#include "templates/cover_template.h"
#include "templates/template_file.h"

namespace {

namespace fs = std::filesystem;

// Returns the whole file as raw bytes, or an empty string when it cannot be opened.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // The temporary stream writes the bytes and is closed at the end of the statement, before the
    // test reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

class TemplateFile : public testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so separate runs and tests use
        // separate files; it is emptied first in case an earlier run left it behind.
        dir_ = fs::temp_directory_path() /
               ("plakato-templates-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Points the application folder at the temporary folder; UserTemplateFilePath then gives
        // Plakato.dat inside it.
        SetAppFolderForTest(dir_.wstring());
    }
    void TearDown() override {
        // Clears the folder override before the folder is removed.
        SetAppFolderForTest(L"");
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

TEST_F(TemplateFile, ShippedFileReadWrittenAndReadAgain) {
    // The copy in the build folder is the one read here, not the one in the source tree.
    const fs::path shipped = fs::path(PLAKATO_BIN_DIR) / "Defaults.dat";
    CTemplateList list;
    ASSERT_TRUE(ReadTemplateFile(shipped.wstring(), list));
    EXPECT_GE(list.m_templates.size(), 10u);

    EXPECT_EQ(UserTemplateFilePath(), (dir_ / "Plakato.dat").wstring());
    ASSERT_TRUE(WriteTemplateFile(list));
    // Writing goes to the user file and must reproduce the shipped bytes exactly.
    EXPECT_EQ(Bytes(dir_ / "Plakato.dat"), Bytes(shipped));

    CTemplateList again;
    ASSERT_TRUE(ReadTemplateFile(UserTemplateFilePath(), again));
    EXPECT_EQ(again.m_templates, list.m_templates);
    EXPECT_EQ(again.m_trailer, list.m_trailer);
}

TEST_F(TemplateFile, AFileThatCannotBeReadChangesNothing) {
    CTemplateList list;
    list.m_templates.resize(2);
    list.m_trailer = L"// ****** old\r\n";
    list.m_calibrateX = 2;
    const CTemplateList before = list;
    // A missing file, a folder, and a file one byte over 1 MiB (1048577 bytes) are each refused.
    // The list keeps its templates, trailer and calibration.
    EXPECT_FALSE(ReadTemplateFile((dir_ / "missing.dat").wstring(), list));
    EXPECT_FALSE(ReadTemplateFile(dir_.wstring(), list));
    WriteBytes(dir_ / "huge.dat", std::string((1u << 20) + 1, 'x'));
    EXPECT_FALSE(ReadTemplateFile((dir_ / "huge.dat").wstring(), list));
    EXPECT_EQ(list.m_templates, before.m_templates);
    EXPECT_EQ(list.m_trailer, before.m_trailer);
    EXPECT_EQ(list.m_calibrateX, 2);
}

TEST_F(TemplateFile, EightBitText) {
    // Latin-1 both ways, LF alone ends a line, Ctrl+Z ends the file.
    WriteBytes(dir_ / "a.dat", "\n[Caf\xE9]\nSIZE = 1, 2\n\x1A[Lost]\r\n");
    // The text opens with an empty line, so the head comes on the second line. The Ctrl+Z drops
    // [Lost], leaving one template, and the written file ends that head with CR LF.
    CTemplateList list;
    ASSERT_TRUE(ReadTemplateFile((dir_ / "a.dat").wstring(), list));
    ASSERT_EQ(list.m_templates.size(), 1u);
    EXPECT_EQ(list.m_templates[0].Name, L"Caf\u00E9");
    EXPECT_EQ(list.m_templates[0].Height, 2);
    ASSERT_TRUE(WriteTemplateFile(list));
    EXPECT_NE(Bytes(dir_ / "Plakato.dat").find("[Caf\xE9]\r\n"), std::string::npos);
}

TEST_F(TemplateFile, NamesBeyondLatin1MakeAUtf16File) {
    CTemplateList list;
    list.m_templates.resize(1);
    // The euro sign and the Cyrillic letter lie outside Latin-1, while é alone would not.
    list.m_templates[0].Name = L"Caf\u00E9 \u20AC \u041e";
    ASSERT_TRUE(WriteTemplateFile(list));
    std::string bytes = Bytes(dir_ / "Plakato.dat");
    ASSERT_GE(bytes.size(), 4u);
    // The written file must begin with exactly these four bytes, and reading it back must give the
    // same name.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE;\0", 4));
    CTemplateList back;
    ASSERT_TRUE(ReadTemplateFile((dir_ / "Plakato.dat").wstring(), back));
    ASSERT_EQ(back.m_templates.size(), 1u);
    EXPECT_EQ(back.m_templates[0].Name, list.m_templates[0].Name);
}

TEST_F(TemplateFile, AFailedSaveSaysSoAndLeavesTheFile) {
    CTemplateList list;
    list.m_templates.resize(1);
    // A folder stands where the file should go.
    fs::create_directories(dir_ / "Plakato.dat" / "inside");
    // The save must fail and leave the folder and its contents in place.
    EXPECT_FALSE(WriteTemplateFile(list));
    EXPECT_TRUE(fs::is_directory(dir_ / "Plakato.dat" / "inside"));

    // A folder that does not exist also makes the save fail.
    SetAppFolderForTest((dir_ / "no such folder").wstring());
    EXPECT_FALSE(WriteTemplateFile(list));
}

}  // namespace
