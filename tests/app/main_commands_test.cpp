// The main window's commands through the layer: tiles clicked on the
// off-screen host, the combo box's notifications, the clipboard seam, files
// dropped on the canvas and chosen in the file chooser's seam.
#include "app/file_dialog/file_dialog_chooser.h"
#include "main_window_fixture.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/loop.h"

namespace {

using main_window_testing::MainWindowTest;
using main_window_testing::SolidBmp;

// Fill colour of every BMP these tests write; each file only needs pixels that load.
constexpr image_fixtures::Rgb kRed{200, 40, 30};

// Installed as the clipboard source in SetUp. ReadPicture returns `picture` as it is, so an empty
// optional reads as an empty clipboard, and a test fills packedDib to paste.
class FixedClipboard : public platform::ClipboardSource {
  public:
    std::optional<platform::ClipboardPicture> picture;
    std::optional<platform::ClipboardPicture> ReadPicture() override { return picture; }
};

// Answers the file chooser with fixed files, or cancels it.
class FixedChooser : public FileChooser {
  public:
    std::vector<std::wstring> files;
    int runs = 0;
    // Counts each run in `runs` and hands the dialog a copy of `files`. An empty list reports
    // Cancel, which is how a test plays a cancelled chooser; any other list reports OK.
    int Run(CExtendedFileDialog&, std::vector<std::wstring>& paths) override {
        ++runs;
        paths = files;
        return files.empty() ? platform::kIdCancel : platform::kIdOk;
    }
    // The first file, or an empty string when there are none, matching what Run reports.
    std::wstring CurrentPath() override { return files.empty() ? L"" : files.front(); }
};

class CommandTest : public MainWindowTest {
  protected:
    // The clipboard and chooser are members of the fixture, so they are installed only after the
    // base setup has run; TearDown resets both to nullptr before the base teardown.
    void SetUp() override {
        MainWindowTest::SetUp();
        platform::SetClipboardSource(&clipboard_);
        SetFileChooser(&chooser_);
    }
    void TearDown() override {
        platform::SetClipboardSource(nullptr);
        SetFileChooser(nullptr);
        MainWindowTest::TearDown();
    }
    // Clicks the centre of the tile's window rectangle, so the command goes through the host's
    // mouse handling just as a user's click would.
    void ClickTile(CMainDialog& d, int id) { host_->Click(d, d.Child(id)->WindowRect().center()); }
    static std::string UriList(const std::vector<std::wstring>& paths) {
        std::string list;
        for (const std::wstring& p : paths) {
            list += "file://" + std::string(p.begin(), p.end()) + "\r\n";
        }
        return list;
    }

    FixedClipboard clipboard_;
    FixedChooser chooser_;
};

// A 200x100 file is stored turned upright as 100x200; rotating turns it back; failed opens keep
// the turned image; Clear empties both covers.
TEST_F(CommandTest, OpenTurnsAWideCoverUprightRotateTurnsItAndClearRemovesBoth) {
    const std::wstring wide = Write("wide.bmp", SolidBmp(200, 100, kRed));
    RunMainWindow([&](CMainDialog& d) {
        // The pair (true, false) loads the front cover; further down, (false, true) loads the
        // second one, as the checked canvas pointers show.
        ASSERT_TRUE(d.OpenImageFile(wide, true, false));
        EXPECT_EQ(ImagePixelWidth(CoverImage), 100);
        EXPECT_EQ(ImagePixelHeight(CoverImage), 200);
        EXPECT_EQ(CoverImagePath, wide);
        EXPECT_EQ(d.m_coverFileName, L"wide.bmp");
        EXPECT_EQ(GetSettingString(L"Paths", L"LastUsed", L""), folder_.path());
        EXPECT_EQ(d.m_statusHeader.Text(), wide);
        EXPECT_EQ(d.m_paper.m_pFrontImage, &CoverImage);
        EXPECT_EQ(d.m_paper.m_pSecondImage, nullptr);

        // Tile 1007 swaps the sides back: 100x200 becomes 200x100.
        ClickTile(d, 1007);
        EXPECT_EQ(ImagePixelWidth(CoverImage), 200);
        EXPECT_EQ(ImagePixelHeight(CoverImage), 100);

        // Files that are not covers change nothing.
        struct Case {
            const char* name;
            const char* bytes;
        };
        // Neither file loads. The checks then find the path, the status text and the width of 200
        // unchanged, so a failed open keeps the turned cover.
        const Case failures[] = {{"cover.tif", "II*"}, {"broken.png", "not a png"}};
        for (const Case& c : failures) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(d.OpenImageFile(Write(c.name, c.bytes), true, false));
            EXPECT_EQ(CoverImagePath, wide);
            EXPECT_EQ(ImagePixelWidth(CoverImage), 200);
            EXPECT_EQ(d.m_statusHeader.Text(), wide);
        }

        ASSERT_TRUE(d.OpenImageFile(wide, false, true));
        EXPECT_EQ(d.m_paper.m_pSecondImage, &SecondImage);
        // Tile 1027 empties both images and both paths, unhooks both from the canvas and puts back
        // the empty status text.
        ClickTile(d, 1027);
        EXPECT_FALSE(ImageHasPixels(CoverImage));
        EXPECT_FALSE(ImageHasPixels(SecondImage));
        EXPECT_TRUE(CoverImagePath.empty());
        EXPECT_TRUE(SecondImagePath.empty());
        EXPECT_EQ(d.m_paper.m_pFrontImage, nullptr);
        EXPECT_EQ(d.m_paper.m_pSecondImage, nullptr);
        EXPECT_EQ(d.m_statusHeader.Text(), L"No Image selected");
    });
}

TEST_F(CommandTest, ChoosingATemplateMovesTheCanvasAlong) {
    RunMainWindow([&](CMainDialog& d) {
        const platform::Rect paper = d.m_paper.WindowRect();
        const platform::Point corner{paper.left + 2, paper.top + 2};
        // Two pixels inside the canvas corner, which is white before any template is chosen.
        EXPECT_EQ(host_->Pixel(d, corner.x, corner.y), 0xFFFFFFu);

        // m_curSel is set first because the handlers read the selection when the posted SelEndOk
        // and SelChange arrive. Index 1 is the fixture's Disc, the one template with tray 1.
        d.m_templateCombo.m_curSel = 1;  // as the pop-up list leaves it
        d.m_templateCombo.PostCommand(platform::kSelEndOk);
        d.m_templateCombo.PostCommand(platform::kSelChange);
        platform::DeliverPosted();
        EXPECT_EQ(d.m_selectedTemplate, 1);
        EXPECT_EQ(CurrentTemplateIndex, 1);
        EXPECT_EQ(d.m_paper.m_frontTemplate, 1);
        EXPECT_TRUE(d.m_paper.m_trayMode);
        // The disc template prints on the tray, drawn grey around it.
        EXPECT_EQ(host_->Pixel(d, corner.x, corner.y), 0xA9A9A9u);
    });
}

TEST_F(CommandTest, PasteTakesAPackedBitmapAndKeepsTheSecondCover) {
    image_fixtures::DibSpec desc;
    desc.width = 200;
    desc.height = 100;
    // Drops the first 54 bytes, a BMP file header plus a 40-byte info header, so only the pixel
    // rows go into the packed DIB.
    desc.pixels = SolidBmp(200, 100, kRed).substr(54);
    const std::string dib = image_fixtures::PackedDib(desc);
    const std::wstring back = Write("back.bmp", SolidBmp(10, 10, kRed));
    RunMainWindow([&](CMainDialog& d) {
        // `picture` is still empty here, so the paste finds nothing.
        ClickTile(d, 1016);  // an empty clipboard changes nothing
        EXPECT_FALSE(ImageHasPixels(CoverImage));
        EXPECT_EQ(d.m_statusHeader.Text(), L"No Image selected");

        ASSERT_TRUE(d.OpenImageFile(back, false, true));
        // A made-up old path, so the test can see that the paste empties it.
        CoverImagePath = L"/old/cover.bmp";
        clipboard_.picture.emplace();
        clipboard_.picture->packedDib.assign(dib.begin(), dib.end());
        // The pasted 200x100 picture is turned upright like an opened file. Both paths are
        // emptied, yet the second cover's pixels stay and remain on the canvas.
        ClickTile(d, 1016);
        EXPECT_EQ(ImagePixelWidth(CoverImage), 100);  // turned upright
        EXPECT_EQ(ImagePixelHeight(CoverImage), 200);
        EXPECT_EQ(d.m_paper.m_pFrontImage, &CoverImage);
        EXPECT_EQ(d.m_statusHeader.Text(), L"Image from Clipboard");
        EXPECT_TRUE(CoverImagePath.empty());
        EXPECT_TRUE(SecondImagePath.empty());
        EXPECT_TRUE(ImageHasPixels(SecondImage));
        EXPECT_EQ(d.m_paper.m_pSecondImage, &SecondImage);
    });
}

TEST_F(CommandTest, DroppedFilesOpenOneCoverOrFillTheBatchList) {
    const std::wstring a = Write("a.bmp", SolidBmp(20, 20, kRed));
    const std::wstring b = Write("b.bmp", SolidBmp(20, 20, kRed));
    const std::wstring c = Write("c.bmp", SolidBmp(20, 20, kRed));
    RunMainWindow([&](CMainDialog& d) {
        const platform::Point on = d.m_paper.WindowRect().center();
        // A single dropped file opens as the cover.
        ASSERT_TRUE(host_->DropUriList(d, on, UriList({a})));
        EXPECT_EQ(CoverImagePath, a);

        BatchImageList = {L"left over"};
        // Several files replace the list in drop order, and the leftover entry goes.
        ASSERT_TRUE(host_->DropUriList(d, on, UriList({b, c, a})));
        EXPECT_EQ(BatchImageList, (std::vector<std::wstring>{b, c, a}));
        EXPECT_EQ(CoverImagePath, a);  // the batch leaves the cover alone

        // Entries that name no local file are skipped; the list still
        // starts anew and holds what is left.
        ASSERT_TRUE(host_->DropUriList(
            d, on, "http://example.invalid/x.png\r\n" + UriList({c, b}) + "ftp://x/y\r\n"));
        EXPECT_EQ(BatchImageList, (std::vector<std::wstring>{c, b}));

        // With batch mode 0, a drop of two opens its first file, b, as the cover and leaves the
        // list as the drop before left it.
        OptBatchMode = 0;
        ASSERT_TRUE(host_->DropUriList(d, on, UriList({b, c})));
        EXPECT_EQ(CoverImagePath, b);
        EXPECT_EQ(BatchImageList, (std::vector<std::wstring>{c, b}));
    });
}

TEST_F(CommandTest, TheMatchingSecondCoverFollowsAnOpenedCoverThatLoaded) {
    // Shell mkdir; a nonzero exit ends the test before any file is written.
    ASSERT_EQ(system(("mkdir -p " + folder_.NativePath("Scans")).c_str()), 0);
    const std::wstring front = Write("Scans/Album-f.bmp", SolidBmp(30, 30, kRed));
    const std::wstring back = Write("Scans/Album-b.bmp", SolidBmp(30, 30, kRed));
    const std::wstring broken = Write("Scans/Broken-f.bmp", "BMnot really");
    Write("Scans/Broken-b.bmp", SolidBmp(30, 30, kRed));
    RunMainWindow([&](CMainDialog& d) {
        chooser_.files = {front};
        // Tile 1010 runs the chooser. Opening Album-f also brings Album-b in as the second cover.
        ClickTile(d, 1010);
        EXPECT_EQ(CoverImagePath, front);
        EXPECT_EQ(SecondImagePath, back);
        EXPECT_EQ(d.m_paper.m_pSecondImage, &SecondImage);

        // A cover that does not load brings no second cover of its own.
        chooser_.files = {broken};
        // A click on the canvas centre runs the chooser as well, which runs == 2 confirms.
        // Broken-f fails to load, so Broken-b is not taken.
        host_->Click(d, d.m_paper.WindowRect().center());  // the canvas opens too
        EXPECT_EQ(chooser_.runs, 2);
        EXPECT_EQ(CoverImagePath, front);
        EXPECT_EQ(SecondImagePath, back);

        // Several files go to the batch; the window's covers stay.
        chooser_.files = {back, front};
        // Two chosen files fill the batch list instead of opening a cover.
        ClickTile(d, 1010);
        EXPECT_EQ(BatchImageList, (std::vector<std::wstring>{back, front}));
        EXPECT_EQ(CoverImagePath, front);

        // An empty list makes Run report Cancel.
        chooser_.files.clear();  // cancelled
        ClickTile(d, 1010);
        EXPECT_EQ(CoverImagePath, front);
    });
}

}  // namespace
