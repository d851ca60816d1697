// The program started with settings and template files it cannot read
// whole: it starts, says so once, and leaves those files as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "app/plakato_app.h"
#include "app/startup.h"
#include "config/language_table.h"
#include "controls/message_box.h"
#include "main_window_fixture.h"
#include "templates/template_file.h"

namespace {

using main_window_testing::MainWindowTest;
using namespace std::string_literals;

// The shipped templates: two of them, which is the count the template-file test expects in the
// combo.
const std::string kDefaults = "[Front]\r\nSIZE = 120, 120\r\n[Inlay]\r\nSIZE = 151, 118\r\n";

// Writes each character as one little-endian 16-bit unit, keeping only its low 16 bits; L'A' gives
// the bytes 0x41, 0x00, matching text the program saves as UTF-16LE.
std::string Utf16(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// The UTF-16 mark and `size` bytes of noise, the same at every run: lone
// surrogates among them, but no NUL unit, which would end the text early.
std::string Utf16MarkAndNoise(size_t size) {
    // Seed 1 makes the noise the same on every run, so a failing case reproduces.
    std::mt19937 random(1);
    std::string bytes = "\xFF\xFE";
    // Steps by two because each unit adds two bytes; an odd size rounds up, so a size of 5 gives
    // three units, six bytes after the mark.
    for (size_t i = 0; i < size; i += 2) {
        unsigned unit = 0;
        while (unit == 0) {
            unit = random() & 0xFFFF;
        }
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class UnreadFilesTest : public MainWindowTest {
  protected:
    // One run of the whole program; the boxes it showed before the main
    // window, by title.
    std::vector<std::wstring> RunProgram(const std::function<void(CMainDialog&)>& body = {}) {
        // Clears what a previous run left, the settings text, the template list, images and DPI,
        // so several runs in one test start alike.
        SetSettingsTextForTest(nullptr);
        TemplateList = CTemplateList();
        ResetImages();
        UseDpi(96);
        std::vector<std::wstring> boxes;
        messages_.clear();
        // Three scripts are given to the host; each records and closes a message box with 1, or
        // runs body on the main dialog and closes it with OK.
        for (int i = 0; i < 3; ++i) {
            host_->ScriptModal([&](platform::Window& w) {
                if (auto* box = dynamic_cast<CModernUIMessageBox*>(&w)) {
                    boxes.push_back(box->m_title);
                    messages_.push_back(box->m_message);
                    box->EndDialog(1);
                } else if (auto* dialog = dynamic_cast<CMainDialog*>(&w)) {
                    if (body) {
                        body(*dialog);
                    }
                    dialog->EndDialog(platform::kIdOk);
                }
            });
        }
        // InitInstance is expected to return false once the main dialog has closed, and
        // ExitInstance to return 0.
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(theApp.ExitInstance(), 0);
        return boxes;
    }

    std::vector<std::wstring> messages_;  // of the boxes RunProgram showed
};

const std::wstring kUnreadTitle =
    L"Some of your files could not be read. They are kept as they are.";

// Each case is a settings file that cannot be read whole; the run changes a setting, then exactly
// one box with kUnreadTitle is expected, the file left byte for byte (or still a FIFO), and the
// change saved to Plakato.cfg.new.
TEST_F(UnreadFilesTest, SettingsThatCannotBeReadWholeAreKept) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: a FIFO
    };
    // "over the bound" is 10 bytes past 64 MiB (64u << 20 is 67108864); the UTF-8 case holds the
    // invalid pair C3 28; the s suffix keeps the embedded NUL inside the string.
    const Case cases[] = {
        {"over the bound", "[Options]\r\nLanguage = 0\r\n" + std::string((64u << 20) + 10, 'x')},
        {"text after Ctrl+Z", "[Options]\r\nLanguage = 0\r\n\x1A[Paths]\r\nLastUsed = \"/x\"\r\n"},
        {"text after a NUL", "[Options]\r\nLanguage = 0\r\n\0[Paths]\r\n"s},
        {"UTF-8 that is not", "\xEF\xBB\xBF[Options]\r\nName = \"\xC3\x28\"\r\n"},
        {"UTF-16 that is not", Utf16MarkAndNoise(64 << 10)},
        {"a FIFO", ""},
    };
    folder_.WriteBytes("Defaults.dat", kDefaults);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.NativePath("Plakato.cfg");
        // Both files are removed so a .new left by an earlier case cannot satisfy this case's last
        // check.
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".new");
        if (c.bytes.empty()) {
            // Opening a FIFO with no writer for reading blocks, so the run finishing at all shows
            // the program does not wait on it.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            folder_.WriteBytes("Plakato.cfg", c.bytes);
        }
        const std::vector<std::wstring> boxes = RunProgram([](CMainDialog&) {
            // The run changes a setting, so there is something to save.
            SetSettingString(L"Paths", L"LastUsed", L"/covers");
        });
        EXPECT_EQ(boxes, std::vector<std::wstring>{kUnreadTitle});
        if (c.bytes.empty()) {
            struct stat info;
            EXPECT_TRUE(lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
        } else {
            EXPECT_TRUE(folder_.ReadBytes("Plakato.cfg") == c.bytes);
        }
        // The saved file is UTF-16, so the changed line is searched for in its UTF-16LE bytes.
        EXPECT_NE(folder_.ReadBytes("Plakato.cfg.new").find(Utf16(L"LastUsed = \"/covers\"")),
                  std::string::npos);
    }
}

// Sets an environment variable for one scope, or takes it away.
class ScopedEnvironment {
  public:
    // Saves the old value, if any, before setting it; a null value unsets the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Puts the saved value back, or unsets the variable if it had none.
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Copies are deleted so two objects cannot both restore the same variable.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // Kept as the caller's pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// With LC_ALL German and LANGUAGE gone, the locale resolves to German, number 6 as in the locale
// table test, and the NUL in the settings hides the stored language.
TEST_F(UnreadFilesTest, TheBoxSpeaksTheUsersLanguage) {
    // A German desktop, the shipped German file, and neither the settings
    // (their language among them) nor the user's templates to be read.
    const ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    const ScopedEnvironment list("LANGUAGE", nullptr);
    std::filesystem::create_directory(folder_.NativePath("languages"));
    std::filesystem::copy_file(PLAKATO_SOURCE_DIR "/resources/languages/German.lng",
                               folder_.NativePath("languages/German.lng"));
    folder_.WriteBytes("Defaults.dat", kDefaults);
    folder_.WriteBytes("Plakato.cfg", "[Paths]\r\nLastUsed = \"/x\"\r\n\0[Options]\r\n"s);
    folder_.WriteBytes("Plakato.dat", "\x01\x02 not a template file \xFF\r\n");
    int language = -1;
    const std::vector<std::wstring> boxes =
        RunProgram([&](CMainDialog&) { language = LanguageTable.CurrentLanguage(); });
    EXPECT_EQ(language, 6);
    EXPECT_EQ(boxes, std::vector<std::wstring>{
                         L"Einige Ihrer Dateien konnten nicht gelesen werden. Sie bleiben "
                         L"unver\u00e4ndert."});
    // One box covers both files: its message gives the settings path and where changes go, then
    // the templates path and the shipped fallback.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Einstellungen: " + folder_.Path("Plakato.cfg") +
                                L"\nGe\u00e4nderte Einstellungen werden in " +
                                folder_.Path("Plakato.cfg.new") + L" gespeichert.\nVorlagen: " +
                                folder_.Path("Plakato.dat") +
                                L"\nIn dieser Sitzung werden die mitgelieferten Vorlagen "
                                L"verwendet.\n");
}

// Settings in UTF-8 with its mark, or in UTF-16LE without one, are read with no box and saved back
// as UTF-16LE beginning with FF FE; the u with umlaut is C3 BC in the UTF-8 case.
TEST_F(UnreadFilesTest, OtherEncodingsAreReadAndWrittenBackInOurs) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::wstring text = L"[Paths]\r\nLastUsed = \"/home/M\u00fcsik\"\r\n";
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Paths]\r\nLastUsed = \"/home/M\xC3\xBCsik\"\r\n"},
        {"UTF-16LE without a mark", Utf16(text)},
    };
    folder_.WriteBytes("Defaults.dat", kDefaults);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.WriteBytes("Plakato.cfg", c.bytes);
        std::wstring read;
        EXPECT_TRUE(RunProgram([&](CMainDialog&) {
                        read = GetSettingString(L"Paths", L"LastUsed", L"");
                    }).empty());
        EXPECT_EQ(read, L"/home/M\u00fcsik");
        const std::string saved = folder_.ReadBytes("Plakato.cfg");
        EXPECT_TRUE(saved.starts_with("\xFF\xFE"));
        EXPECT_NE(saved.find(Utf16(L"LastUsed = \"/home/M\u00fcsik\"")), std::string::npos);
    }
}

// When Plakato.cfg is a symlink, saving writes into its target and keeps the link; the relative
// target resolves from the link's folder, and afterwards the target's folder holds only
// plakato.cfg, no .new or other file.
TEST_F(UnreadFilesTest, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
    folder_.WriteBytes("Defaults.dat", kDefaults);
    std::filesystem::create_directory(folder_.NativePath("dotfiles"));
    folder_.WriteBytes("dotfiles/plakato.cfg", "[Options]\r\nLanguage = 0\r\n");
    ASSERT_EQ(symlink("dotfiles/plakato.cfg", folder_.NativePath("Plakato.cfg").c_str()), 0);
    EXPECT_TRUE(RunProgram([](CMainDialog&) {
                    SetSettingString(L"Paths", L"LastUsed", L"/covers");
                }).empty());
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.NativePath("Plakato.cfg")));
    EXPECT_NE(folder_.ReadBytes("dotfiles/plakato.cfg").find(Utf16(L"LastUsed = \"/covers\"")),
              std::string::npos);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.NativePath("dotfiles"))) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"plakato.cfg"});
}

// A template file with no readable templates is kept as it was, the two shipped templates fill the
// combo, and writing templates goes to Plakato.dat.new, which then holds the shipped [Inlay].
TEST_F(UnreadFilesTest, ATemplateFileWithoutTemplatesIsKeptAndTheShippedOnesUsed) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // "over the bound" starts with a valid template but is one byte past 1 MiB of padding, so a
    // good start does not save a file that is too large.
    const Case cases[] = {
        {"garbage", "\x01\x02 not a template file \xFF\r\n"},
        {"over the bound", "[Big]\r\nSIZE = 1, 1\r\n" + std::string((1u << 20) + 1, ';')},
    };
    folder_.WriteBytes("Defaults.dat", kDefaults);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.WriteBytes("Plakato.dat", c.bytes);
        // Removed so the check on Plakato.dat.new sees only this case's write.
        std::filesystem::remove(folder_.NativePath("Plakato.dat.new"));
        size_t templates = 0;
        const std::vector<std::wstring> boxes = RunProgram([&](CMainDialog& d) {
            templates = d.m_templateCombo.m_items.size();
            // What the template editor's OK does.
            EXPECT_TRUE(WriteTemplateFile());
        });
        EXPECT_EQ(boxes, std::vector<std::wstring>{kUnreadTitle});
        EXPECT_EQ(templates, 2u);
        EXPECT_TRUE(folder_.ReadBytes("Plakato.dat") == c.bytes);
        EXPECT_NE(folder_.ReadBytes("Plakato.dat.new").find("[Inlay]"), std::string::npos);
    }
}

// The recent file is a FIFO to be reloaded on startup; the main window only appears, with no box,
// if opening it does not block.
TEST_F(UnreadFilesTest, ARecentFileThatIsAFifoDoesNotHoldUpTheStart) {
    folder_.WriteBytes("Defaults.dat", kDefaults);
    const std::string fifo = folder_.NativePath("cover.jpg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    folder_.WriteBytes(
        "Plakato.cfg",
        "[Options]\r\nReloadOnStartup = 1\r\nRecentType = 0\r\nRecentFile = \"" + fifo + "\"\r\n");
    bool appeared = false;
    EXPECT_TRUE(RunProgram([&](CMainDialog&) { appeared = true; }).empty());
    EXPECT_TRUE(appeared);
}

}  // namespace
