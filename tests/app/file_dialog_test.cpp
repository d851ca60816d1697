/*
 * Tests CExtendedFileDialog without a real chooser: the fixture's ScriptedFileChooser runs its
 * script during DoModal. The script selects paths, reads panel lines by control id and returns the
 * paths to choose. An empty vector or no script ends the dialog with kIdCancel. Image files are
 * generated by image_fixtures into a temporary folder, and the settings text is attached around
 * each test so ShowPreview writes can be read back. Free tests check filter matching, preview
 * fitting and preview painting on their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "app/file_dialog/extended_file_dialog.h"
#include "config/language_table.h"
#include "config/settings.h"
#include "image_fixtures.h"
#include "platform/gfx/device_context.h"
#include "scripted_file_chooser.h"
#include "tests/platform/files/temp_folder.h"

namespace {

using ::testing::ElementsAre;

// Control ids of the panel's three value lines, read with ScriptedFileChooser::Line; a line that
// shows nothing reads ":" alone.
constexpr int kResolution = 1036;
constexpr int kFileSize = 1037;
constexpr int kColorDepth = 1038;

// Rows of `width` x `height` RGB samples of one colour.
std::string Samples(int width, int height, int components) {
    // Casting to size_t before multiplying keeps the byte count out of int arithmetic; 1200 x 800
    // x 3 gives 2,880,000 bytes, each 0x80.
    return std::string(static_cast<size_t>(width) * height * components, '\x80');
}

class FileDialog : public ::testing::Test {
  protected:
    // SetUp hands settings_ to SetSettingsTextForTest before each body and TearDown passes nullptr
    // afterwards. ShowPreviewRememberedInTheSettings relies on its first dialog finding no
    // ShowPreview value yet.
    void SetUp() override { SetSettingsTextForTest(&settings_); }
    void TearDown() override { SetSettingsTextForTest(nullptr); }

    // The three value lines after selecting `path`.
    std::array<std::wstring, 3> LinesFor(const std::wstring& path) {
        std::array<std::wstring, 3> lines;
        // The lines must be read inside the script, while DoModal has the chooser open. Path and
        // lines are captured by reference and used only before DoModal returns. Returning no paths
        // cancels, which is enough because only the lines are wanted.
        chooser_.script = [&](ScriptedFileChooser& c) {
            c.Select(path);
            lines = {c.Line(kResolution), c.Line(kFileSize), c.Line(kColorDepth)};
            return std::vector<std::wstring>{};
        };
        // false asks for single selection, as TitleFiltersAndFirstFolder checks.
        CExtendedFileDialog dialog(false);
        dialog.DoModal();
        return lines;
    }

    const std::wstring settings_;
    // DoModal runs this chooser's script, so each test assigns script before constructing the
    // dialog; runs counts the DoModal calls.
    ScriptedFileChooser chooser_;
    // Holds the generated image files whose paths the scripts select.
    testing_support::TempFolder folder_;
};

TEST_F(FileDialog, TitleFiltersAndFirstFolder) {
    // The title checked below is expected unchanged after these two language-table defaults are
    // replaced.
    LanguageTable.SetDefaultText(5000, L"changed");
    LanguageTable.SetDefaultText(5006, L"changed");
    // Paths/LastUsed becomes the chooser's first folder.
    SetSettingString(L"Paths", L"LastUsed", L"/home/u/Pictures");
    CExtendedFileDialog dialog(true);
    EXPECT_EQ(dialog.Title(), L"Select the image you want to use for the cover");
    EXPECT_EQ(dialog.InitialFolder(), L"/home/u/Pictures");
    EXPECT_TRUE(dialog.MultiSelect());
    std::vector<std::pair<std::wstring, std::wstring>> filters;
    for (const FileFilter& f : dialog.Filters()) {
        filters.emplace_back(f.label, f.patterns);
    }
    // The filters come in this order: the first joins every image pattern with ';' and the last
    // matches any name.
    EXPECT_THAT(
        filters,
        ElementsAre(std::pair{L"All Supported Graphic Formats", L"*.png;*.gif;*.jpg;*.jpeg;*.bmp"},
                    std::pair{L"CompuServe Graphics Interchange (*.gif)", L"*.gif"},
                    std::pair{L"JPEG (*.jpg; *.jpeg)", L"*.jpg;*.jpeg"},
                    std::pair{L"Portable Network Graphics (*.png)", L"*.png"},
                    std::pair{L"Windows or OS/2 Bitmap (*.bmp)", L"*.bmp"},
                    std::pair{L"All Files (*.*)", L"*.*"}));
    EXPECT_FALSE(CExtendedFileDialog(false).MultiSelect());
}

TEST(FileDialogFilter, MatchesWithoutRegardToCase) {
    const FileFilter all{L"", L"*.png;*.gif;*.jpg;*.jpeg;*.bmp"};
    const FileFilter any{L"", L"*.*"};
    struct Case {
        const wchar_t* name;
        bool supported;
    };
    // "jpg" has no dot, so it fails. "a.jpg.txt" fails because a pattern must match the whole
    // name, so only the last extension counts. ".png" matches because * may match nothing.
    for (const Case& c : {Case{L"photo.JPEG", true}, Case{L"a.Png", true}, Case{L"x.gif", true},
                          Case{L"scan.BMP", true}, Case{L"scan.tif", false}, Case{L"jpg", false},
                          Case{L"a.jpg.txt", false}, Case{L".png", true}}) {
        EXPECT_EQ(FileFilterMatches(all, c.name), c.supported) << c.name;
        EXPECT_TRUE(FileFilterMatches(any, c.name)) << c.name;
    }
    // "*.*" matches even a name without a dot.
    EXPECT_TRUE(FileFilterMatches(any, L"README"));
    // ? matches one character and * any run, with case ignored throughout: a?c* matches ABCdef.X.
    EXPECT_TRUE(FileFilterMatches({L"", L"a?c*.x"}, L"ABCdef.X"));
}

TEST_F(FileDialog, LinesForEachFormat) {
    using image_fixtures::Rgb;
    folder_.WriteBytes("photo.JPEG", image_fixtures::Jpeg(1200, 800, 3, Samples(1200, 800, 3)));
    // Padded to 1,500,000 bytes after the picture's end.
    std::string padded = image_fixtures::Jpeg(1200, 800, 3, Samples(1200, 800, 3));
    // The JPEG must be shorter than 1,500,000 bytes, so that resize only appends zeros after its
    // end. 1,500,000 / 1024 = 1464.8, shown as 1464 KB.
    ASSERT_LT(padded.size(), 1500000u);
    padded.resize(1500000, '\0');
    folder_.WriteBytes("padded.jpg", padded);
    image_fixtures::PngSpec png;
    png.width = 4;
    png.height = 2;
    png.colorType = 2;  // RGB
    // Each 12-byte row holds 4 pixels x 3 RGB bytes, which gives the 24 bits per pixel expected
    // below.
    png.rows.assign(2, std::string(12, '\x40'));
    folder_.WriteBytes("a.png", image_fixtures::Png(png));
    image_fixtures::GifSpec gif;
    gif.screenWidth = gif.width = 5;
    gif.screenHeight = gif.height = 3;
    // Two palette entries give the 1 bits per pixel expected below; the 15 indices fill 5 x 3
    // pixels.
    gif.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    gif.indices.assign(15, 1);
    folder_.WriteBytes("b.gif", image_fixtures::Gif(gif));
    image_fixtures::DibSpec bmp;
    bmp.width = 3;
    bmp.height = 2;
    bmp.pixels = std::string(2 * 12, '\x10');  // rows of 9 bytes padded to 12
    folder_.WriteBytes("c.bmp", image_fixtures::BmpFile(bmp));

    struct Case {
        std::string name;
        std::array<std::wstring, 3> lines;
    };
    // Expected size line: file bytes divided by 1024 in integers, so files under 1024 bytes read 0
    // KB, as the three small ones do.
    const auto kb = [&](const std::string& name) {
        return L": " + std::to_wstring(folder_.ReadBytes(name).size() / 1024) + L" KB";
    };
    const Case cases[] = {
        {"photo.JPEG", {L": 1200 x 800 pixels", kb("photo.JPEG"), L": 24 bits per pixel"}},
        {"padded.jpg", {L": 1200 x 800 pixels", L": 1464 KB", L": 24 bits per pixel"}},
        {"a.png", {L": 4 x 2 pixels", L": 0 KB", L": 24 bits per pixel"}},
        {"b.gif", {L": 5 x 3 pixels", L": 0 KB", L": 1 bits per pixel"}},
        {"c.bmp", {L": 3 x 2 pixels", L": 0 KB", L": 24 bits per pixel"}},
    };
    for (const Case& c : cases) {
        // Each file is read by a dialog of its own through LinesFor.
        EXPECT_EQ(LinesFor(folder_.Path(c.name)), c.lines) << c.name;
    }
}

// Whatever cannot be shown leaves lines and preview empty, also right
// after a picture that could.
TEST_F(FileDialog, LinesClearedAfterAFileThatDoesNotRead) {
    const std::string jpeg = image_fixtures::Jpeg(40, 30, 3, Samples(40, 30, 3));
    folder_.WriteBytes("good.jpg", jpeg);
    // broken.jpg keeps only the first 20 bytes, and scan.tif and noextension hold the whole JPEG
    // under names the filters reject. missing.jpg is never written, and the empty name selects the
    // folder itself.
    folder_.WriteBytes("broken.jpg", jpeg.substr(0, 20));
    folder_.WriteBytes("scan.tif", jpeg);
    folder_.WriteBytes("noextension", jpeg);
    // ":" alone is how an empty value line reads.
    const std::array<std::wstring, 3> empty{L":", L":", L":"};
    for (const std::string name : {"broken.jpg", "scan.tif", "noextension", "missing.jpg", ""}) {
        chooser_.script = [&](ScriptedFileChooser& c) {
            // good.jpg goes first, so each case proves that the lines and the preview are cleared
            // rather than never set.
            c.Select(folder_.Path("good.jpg"));
            EXPECT_EQ(c.Line(kResolution), L": 40 x 30 pixels");
            EXPECT_TRUE(ImageHasPixels(c.Dialog().m_preview.m_image));
            c.Select(name.empty() ? folder_.path() : folder_.Path(name));
            EXPECT_EQ((std::array{c.Line(kResolution), c.Line(kFileSize), c.Line(kColorDepth)}),
                      empty)
                << name;
            EXPECT_FALSE(ImageHasPixels(c.Dialog().m_preview.m_image)) << name;
            return std::vector<std::wstring>{};
        };
        // A new dialog for each case, so nothing carries over from the previous name.
        CExtendedFileDialog dialog(false);
        dialog.DoModal();
    }
}

TEST_F(FileDialog, ShowPreviewRememberedInTheSettings) {
    folder_.WriteBytes("a.jpg", image_fixtures::Jpeg(40, 30, 3, Samples(40, 30, 3)));
    folder_.WriteBytes("b.jpg", image_fixtures::Jpeg(20, 10, 3, Samples(20, 10, 3)));
    chooser_.script = [&](ScriptedFileChooser& c) {
        EXPECT_TRUE(c.Dialog().IsChecked());  // nothing in the settings yet
        c.Select(folder_.Path("a.jpg"));
        // Switching the preview off freezes the panel: selecting b.jpg afterwards still shows
        // a.jpg's size and keeps a.jpg as the preview path.
        c.ClickShowPreview();
        c.Select(folder_.Path("b.jpg"));
        EXPECT_EQ(c.Line(kResolution), L": 40 x 30 pixels");
        EXPECT_EQ(c.Dialog().m_preview.m_path, folder_.Path("a.jpg"));
        return std::vector<std::wstring>{};
    };
    CExtendedFileDialog(false).DoModal();
    // The unchecked box is saved even though the script cancelled by returning no paths.
    EXPECT_EQ(GetSettingInt(L"Options", L"ShowPreview", -1), 0);

    chooser_.script = [&](ScriptedFileChooser& c) {
        EXPECT_FALSE(c.Dialog().IsChecked());
        c.Select(folder_.Path("b.jpg"));
        // With the preview off, a new selection leaves the lines empty.
        EXPECT_EQ(c.Line(kResolution), L":");
        c.ClickShowPreview();  // refreshes at once
        EXPECT_EQ(c.Line(kResolution), L": 20 x 10 pixels");
        return std::vector<std::wstring>{folder_.Path("b.jpg")};
    };
    CExtendedFileDialog(false).DoModal();
    EXPECT_EQ(GetSettingInt(L"Options", L"ShowPreview", -1), 1);
}

TEST_F(FileDialog, ThePreviewsPictureIsReleasedWhenTheDialogEnds) {
    // The caller reads the chosen file next: the preview's picture must not
    // be held beside it.
    folder_.WriteBytes("a.jpg", image_fixtures::Jpeg(40, 30, 3, Samples(40, 30, 3)));
    for (const bool chosen : {true, false}) {
        chooser_.script = [&](ScriptedFileChooser& c) {
            c.Select(folder_.Path("a.jpg"));
            EXPECT_TRUE(ImageHasPixels(c.Dialog().m_preview.m_image));
            return chosen ? std::vector<std::wstring>{folder_.Path("a.jpg")}
                          : std::vector<std::wstring>{};
        };
        CExtendedFileDialog dialog(false);
        // chosen decides whether DoModal returns kIdOk or kIdCancel.
        EXPECT_EQ(dialog.DoModal(), chosen ? platform::kIdOk : platform::kIdCancel);
        // In both cases the preview image is empty once DoModal has returned.
        EXPECT_FALSE(ImageHasPixels(dialog.m_preview.m_image)) << chosen;
        EXPECT_EQ(dialog.GetPathName(), chosen ? folder_.Path("a.jpg") : L"");
    }
}

TEST_F(FileDialog, ChosenFilesOrCancel) {
    chooser_.script = [](ScriptedFileChooser&) {
        return std::vector<std::wstring>{L"/p/a.jpg", L"/p/b.png"};
    };
    CExtendedFileDialog several(true);
    EXPECT_EQ(several.DoModal(), platform::kIdOk);
    // GetPathName gives the first of several chosen files, and GetPathNames gives all of them in
    // order.
    EXPECT_EQ(several.GetPathName(), L"/p/a.jpg");
    EXPECT_THAT(several.GetPathNames(), ElementsAre(L"/p/a.jpg", L"/p/b.png"));

    // With no script the chooser cancels, and runs still counts that call, giving 2 for the two
    // DoModal calls.
    chooser_.script = nullptr;
    CExtendedFileDialog cancelled(false);
    EXPECT_EQ(cancelled.DoModal(), platform::kIdCancel);
    EXPECT_EQ(cancelled.GetPathName(), L"");
    EXPECT_EQ(chooser_.runs, 2);
}

TEST(FilePreview, FitsBothWaysAndCentres) {
    struct Case {
        int width, height;
        platform::Rect field, expected;
    };
    // The field is 200 x 150 at (1, 1). Landscape 400 x 200 scales by 0.5 to 200 x 100 and sits at
    // y = 1 + (150 - 100) / 2 = 26. Portrait 300 x 600 scales by 0.25 to 75 x 150 at x = 1 + 62.5,
    // expected 63. 190 x 150 fills the height and sits at x = 1 + 5 = 6.
    const platform::Rect field = platform::Rect::from_size(1, 1, 200, 150);
    const Case cases[] = {
        {400, 200, field, platform::Rect::from_size(1, 26, 200, 100)},  // landscape
        {300, 600, field, platform::Rect::from_size(63, 1, 75, 150)},   // portrait
        {1600, 1200, field, field},                                     // the field's own shape
        {190, 150, field, platform::Rect::from_size(6, 1, 190, 150)},   // wide, but not enough
        {5, 5, platform::Rect{}, platform::Rect{}},
        {0, 5, field, platform::Rect{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPreview(c.width, c.height, c.field), c.expected) << c.width << "x" << c.height;
    }
}

TEST(FilePreview, PaintsFrameFieldAndPicture) {
    CPreview preview;
    platform::DeviceContext picture = platform::DeviceContext::CreateMemory(40, 20);
    picture.FillSolidRect({0, 0, 40, 20}, 0x0000FF);
    ASSERT_TRUE(ImageFromBitmap(preview.m_image, picture));
    platform::DeviceContext dc = platform::DeviceContext::CreateMemory(42, 42);
    // The 42 x 42 item gets a one-pixel black frame, checked at (0, 0) and (41, 20), around a
    // white 40 x 40 field.
    preview.DrawItem({dc, {0, 0, 42, 42}, 0});
    // Field 40 x 40 at (1, 1): the picture 40 x 20 from y 11.
    struct Case {
        int x, y;
        COLORREF color;
    };
    // The 40 x 20 picture fills the field's width and is centred at y = 1 + (40 - 20) / 2 = 11, so
    // rows 11 to 30 are red picture and row 31 is white field again.
    for (const Case& c : {Case{0, 0, 0x000000}, Case{41, 20, 0x000000}, Case{20, 5, 0xFFFFFF},
                          Case{20, 11, 0x0000FF}, Case{20, 30, 0x0000FF}, Case{20, 31, 0xFFFFFF}}) {
        EXPECT_EQ(dc.Bitmap()->PixelAt(c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

}  // namespace
