// The pictures of a printed page put into its PDF: each picture its own
// image, drafts of PDF 1.4 filled in, drafts with a cross-reference stream
// refused by name.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "image_fixtures.h"
#include "platform/gfx/page_picture.h"
#include "platform/image/file_stream.h"
#include "platform/image/kit.h"
#include "platform/print/pdf_document.h"
#include "platform/print/pdf_pictures.h"
#include "print_test_support.h"
#include "tests/platform/files/temp_folder.h"

namespace print_test {
namespace {

using platform::PagePicture;
using platform::PictureClip;
using platform::RectF;

// A few grey pixels, uncompressed.
class GreyStream final : public platform::PageImageStream {
  public:
    GreyStream(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::string Entries() const override { return "/ColorSpace /DeviceGray /BitsPerComponent 8"; }
    std::uint64_t Length() const override { return static_cast<std::uint64_t>(width_) * height_; }
    bool Write(const Out& out) const override {
        const std::vector<std::uint8_t> pixels(Length(), 0x80);
        return out(pixels.data(), pixels.size());
    }

  private:
    int width_;
    int height_;
};

class CollectingSink final : public platform::PageImageSink {
  public:
    void Add(std::uint64_t id, std::shared_ptr<const platform::PageImageStream> stream) override {
        pictures.emplace(id, std::move(stream));
    }
    platform::PagePictures pictures;
};

std::string ReadFile(std::FILE* file) {
    std::string bytes;
    char buffer[65536];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, n);
    return bytes;
}

class PdfPicturesTest : public ::testing::Test {
  protected:
    // A one-page draft as Cairo writes it for a document of ours: PDF 1.4,
    // with the placeholder of a `width` x `height` picture whose stream
    // `sink` keeps.
    std::string Draft(CollectingSink& sink, int width = 3, int height = 2) {
        const std::string path = folder.NativePath("draft.pdf");
        cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 200, 200);
        cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_4);
        platform::SetPageImageSink(surface, &sink);
        {
            platform::DeviceContext dc(surface);
            const PagePicture picture = PagePicture::FromStream(
                std::make_shared<GreyStream>(width, height), false, 0, platform::NewPictureId());
            EXPECT_TRUE(picture.ok());
            const RectF place{20, 20, 80, 60};
            picture.Draw(dc, {0, 0, 1.0 * width, 1.0 * height}, place, PictureClip::Rect(place));
        }
        cairo_surface_finish(surface);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        return folder.ReadBytes("draft.pdf");
    }
    // A page of `document` with the whole of `image` on it, as a printed
    // page takes it.
    static bool AddPageWith(platform::PdfDocument& document, const CxImage& image) {
        {
            platform::DeviceContext page(document.surface());
            const PagePicture picture = PagePictureOf(image, 1000, 1000, true);
            if (!picture.ok())
                return false;
            const RectF place{10, 10, 90, 90};
            picture.Draw(page, {0, 0, 1.0 * picture.width(), 1.0 * picture.height()}, place,
                         PictureClip::Rect(place));
        }
        return document.EndPage();
    }
    // Fills `draft`'s placeholders into a file of the folder; its path.
    std::string Place(const std::string& draft, const CollectingSink& sink, bool& placed,
                      std::string& error) {
        std::FILE* out = std::tmpfile();
        EXPECT_NE(out, nullptr);
        placed = platform::PlacePictures(draft, sink.pictures, out, error);
        std::rewind(out);
        folder.WriteBytes("placed.pdf", ReadFile(out));
        std::fclose(out);
        return folder.NativePath("placed.pdf");
    }

    testing_support::TempFolder folder;
};

TEST_F(PdfPicturesTest, EveryPictureOfAPageIsItsOwnImage) {
    using image_fixtures::Rgb;
    // One of each kind, each of its own size, so that the images tell
    // which picture they hold.
    image_fixtures::DibSpec bmp;
    bmp.width = 11;
    bmp.height = 7;
    bmp.pixels.assign(static_cast<size_t>((11 * 3 + 3) / 4 * 4) * 7, '\x40');
    image_fixtures::GifSpec gif;
    gif.screenWidth = gif.width = 13;
    gif.screenHeight = gif.height = 9;
    gif.palette = {Rgb{255, 0, 0}, Rgb{0, 0, 255}};
    gif.indices.assign(13 * 9, 1);
    image_fixtures::PngSpec png;
    png.width = 17;
    png.height = 5;
    png.colorType = 2;
    png.rows.assign(5, std::string(17 * 3, '\x20'));
    struct Case {
        const char* name;
        int format;
        std::string bytes;
        int width, height;
        const char* encoding;
    };
    const Case cases[] = {
        {"a.bmp", 1, image_fixtures::BmpFile(bmp), 11, 7, "image"},
        {"b.gif", 2, image_fixtures::Gif(gif), 13, 9, "image"},
        {"c.jpg", 3, image_fixtures::Jpeg(16, 16, 3, std::string(16 * 16 * 3, '\x70')), 16, 16,
         "jpeg"},
        {"d.png", 4, image_fixtures::Png(png), 17, 5, "image"},
    };

    platform::PdfDocument document(400, 200);
    ASSERT_TRUE(document.ok());
    std::vector<PagePicture> pictures;
    {
        platform::DeviceContext page(document.surface());
        double left = 10;
        for (const Case& c : cases) {
            folder.WriteBytes(c.name, c.bytes);
            CxImage image;
            ASSERT_TRUE(ReadImageFile(image, folder.Path(c.name), c.format)) << c.name;
            pictures.push_back(PagePictureOf(image, 1000, 1000, true));
            ASSERT_TRUE(pictures.back().ok()) << c.name;
            const RectF place{left, 10, left + 80, 90};
            const PagePicture& p = pictures.back();
            p.Draw(page, {0, 0, 1.0 * p.width(), 1.0 * p.height()}, place,
                   PictureClip::Rect(place));
            left += 90;
        }
        // A picture drawn twice is one image.
        const PagePicture& again = pictures.back();
        const RectF place{10, 100, 90, 180};
        again.Draw(page, {0, 0, 1.0 * again.width(), 1.0 * again.height()}, place,
                   PictureClip::Rect(place));
    }
    ASSERT_TRUE(document.EndPage());
    ASSERT_TRUE(document.Finish()) << document.error();
    const std::string pdf = ReadFile(document.file());
    // PDF 1.4 on every Cairo: its cross-reference table is the one the
    // pictures are put into.
    EXPECT_EQ(pdf.compare(0, 8, "%PDF-1.4"), 0);
    folder.WriteBytes("page.pdf", pdf);

    const std::vector<PdfImage> images = PdfImages(folder.NativePath("page.pdf"));
    ASSERT_EQ(images.size(), 5u);
    std::set<int> objects;
    for (size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(images[i].width, c.width) << c.name;
        EXPECT_EQ(images[i].height, c.height) << c.name;
        EXPECT_EQ(images[i].encoding, c.encoding) << c.name;
        EXPECT_FALSE(images[i].interpolated) << c.name;  // stretched without smoothing
        objects.insert(images[i].object);
    }
    EXPECT_EQ(objects.size(), 4u);
    EXPECT_EQ(images[4].object, images[3].object);
}

// Pixels Cairo writes itself (a picture it could not be given as a stream
// of ours) may hold what a placeholder looks like, of a picture drawn after
// them: noise goes into the draft as it is. Only the placeholder is filled
// in.
TEST_F(PdfPicturesTest, APlaceholderInAnotherPicturesPixelsIsLeftAsItIs) {
    const std::uint64_t id = platform::NewPictureId();
    const std::string fake = ">>\nstream\n" + platform::PlaceholderJpeg(id, 3, 2) + "\nendstream";
    constexpr int kSide = 64;
    std::string rgb;
    std::uint32_t state = 12345;
    for (int i = 0; i < kSide * kSide * 3; ++i) {
        state = state * 1103515245u + 12345u;
        rgb += static_cast<char>(state >> 24);
    }
    rgb.replace(5 * kSide * 3, fake.size(), fake);
    platform::PixelBlock block;
    block.rows = reinterpret_cast<const std::uint8_t*>(rgb.data());
    block.stride = kSide * 3;
    block.width = block.height = kSide;
    block.order = platform::PixelBlock::Order::Rgb;

    // The noise on the first page, the placeholder on the second: the
    // noise's object comes first in the draft.
    platform::PdfDocument document(100, 100);
    ASSERT_TRUE(document.ok());
    const RectF place{10, 10, 90, 90};
    {
        platform::DeviceContext page(document.surface());
        const PagePicture noise = PagePicture::FromPixels(block, kSide, kSide);
        ASSERT_TRUE(noise.ok());
        noise.Draw(page, {0, 0, kSide, kSide}, place, PictureClip::Rect(place));
    }
    ASSERT_TRUE(document.EndPage());
    {
        platform::DeviceContext page(document.surface());
        const PagePicture grey =
            PagePicture::FromStream(std::make_shared<GreyStream>(3, 2), false, 0, id);
        ASSERT_TRUE(grey.ok());
        grey.Draw(page, {0, 0, 3, 2}, place, PictureClip::Rect(place));
    }
    ASSERT_TRUE(document.EndPage());
    ASSERT_TRUE(document.Finish()) << document.error();
    const std::string pdf = ReadFile(document.file());
    EXPECT_NE(pdf.find(fake), std::string::npos);  // the noise's own bytes, untouched
    folder.WriteBytes("page.pdf", pdf);
    int status = -1;
    print_test::Run({"qpdf", "--check", folder.NativePath("page.pdf")}, &status);
    EXPECT_EQ(status, 0);
    const std::vector<PdfImage> images = PdfImages(folder.NativePath("page.pdf"));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, kSide);
    EXPECT_EQ(images[1].page, 2);
    EXPECT_EQ(images[1].width, 3);
    EXPECT_EQ(images[1].height, 2);
    EXPECT_EQ(images[1].encoding, "image");
}

TEST_F(PdfPicturesTest, APictureFileChangedBeforeTheEndFailsTheDocument) {
    folder.WriteBytes("cover.jpg", image_fixtures::Jpeg(8, 8, 1, std::string(64, '\x30')));
    CxImage image;
    ASSERT_TRUE(ReadImageFile(image, folder.Path("cover.jpg"), 3));
    platform::PdfDocument document(200, 200);
    ASSERT_TRUE(document.ok());
    ASSERT_TRUE(AddPageWith(document, image));
    // Rewritten while the job is made: the page would not hold what was read.
    folder.WriteBytes("cover.jpg", image_fixtures::Jpeg(8, 8, 1, std::string(64, '\xA0')));
    EXPECT_FALSE(document.Finish());
    EXPECT_EQ(document.error(), "a picture could not be read again as it was when it was opened");
}

// Changed after its decoding, before the picture is done with it: the page
// holds the picture as decoded, never the new file's bytes under the old
// picture's size.
TEST_F(PdfPicturesTest, APictureFileChangedWhileItIsReadPrintsAsDecoded) {
    const std::string before = image_fixtures::Jpeg(64, 32, 3, std::string(64 * 32 * 3, '\x30'));
    const std::string after = image_fixtures::Jpeg(200, 300, 3, std::string(200 * 300 * 3, '\xA0'));
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "a new file renamed over it" : "rewritten in place");
        folder.WriteBytes("cover.jpg", before);
        platform::SetDecodedFileHookForTests([&](const std::string& path) {
            if (!renamed) {
                folder.WriteBytes("cover.jpg", after);
                return;
            }
            folder.WriteBytes("new.jpg", after);
            EXPECT_EQ(std::rename(folder.NativePath("new.jpg").c_str(), path.c_str()), 0);
        });
        CxImage image;
        const bool read = ReadImageFile(image, folder.Path("cover.jpg"), 3);
        platform::SetDecodedFileHookForTests(nullptr);
        ASSERT_TRUE(read);
        ASSERT_EQ(ImagePixelWidth(image), 64);

        platform::PdfDocument document(200, 200);
        ASSERT_TRUE(document.ok());
        ASSERT_TRUE(AddPageWith(document, image));
        ASSERT_TRUE(document.Finish()) << document.error();
        folder.WriteBytes("page.pdf", ReadFile(document.file()));
        const std::vector<PdfImage> images = PdfImages(folder.NativePath("page.pdf"));
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].width, 64);
        EXPECT_EQ(images[0].height, 32);
        EXPECT_EQ(images[0].encoding, "image");  // the decoded pixels, not a file's bytes
    }
}

TEST_F(PdfPicturesTest, ADraftOfPdf14TakesItsPictures) {
    CollectingSink sink;
    const std::string draft = Draft(sink);
    ASSERT_EQ(sink.pictures.size(), 1u);
    bool placed = false;
    std::string error;
    const std::string pdf = Place(draft, sink, placed, error);
    ASSERT_TRUE(placed) << error;
    int status = -1;
    print_test::Run({"qpdf", "--check", pdf}, &status);
    EXPECT_EQ(status, 0);
    const std::vector<PdfImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 3);
    EXPECT_EQ(images[0].height, 2);
    EXPECT_FALSE(images[0].interpolated);
}

TEST_F(PdfPicturesTest, ADraftWithACrossReferenceStreamIsRefusedByName) {
    CollectingSink sink;
    folder.WriteBytes("classic.pdf", Draft(sink));
    // What Cairo 1.17.6 and later write for PDF 1.5 and above.
    int status = -1;
    print_test::Run({"qpdf", "--object-streams=generate", folder.NativePath("classic.pdf"),
                     folder.NativePath("streams.pdf")},
                    &status);
    ASSERT_EQ(status, 0);
    const std::string draft = folder.ReadBytes("streams.pdf");
    ASSERT_NE(draft.find("/XRef"), std::string::npos);
    bool placed = true;
    std::string error;
    Place(draft, sink, placed, error);
    EXPECT_FALSE(placed);
    EXPECT_EQ(error,
              "the drawn pages are not as expected: a cross-reference stream in place of a table "
              "(a PDF 1.5 draft)");
}

TEST_F(PdfPicturesTest, ABrokenDraftIsRefused) {
    CollectingSink sink;
    const std::string draft = Draft(sink);
    const size_t table = draft.rfind("\nxref\n") + 1;
    ASSERT_GT(table, 0u);
    struct Case {
        const char* what;
        std::string draft;
        const char* error;
    };
    std::string noTable = draft;
    noTable[table] = 'X';
    std::string shortTable = draft;
    shortTable.replace(table + 5, 2, "0 9999");
    // So many entries of 20 bytes come to 4 bytes in 64 bits.
    std::string wrappingTable = draft;
    const size_t count = table + 7;
    wrappingTable.replace(count, draft.find('\n', count) - count, "922337203685477581");
    const Case cases[] = {
        {"cut before startxref", draft.substr(0, table), "no startxref"},
        {"no table where startxref points", noTable, "no cross-reference table"},
        {"more entries than the table holds", shortTable,
         "a cross-reference section of a wrong size"},
        {"a count whose entries' bytes wrap", wrappingTable,
         "a cross-reference section of a wrong size"},
    };
    for (const Case& c : cases) {
        bool placed = true;
        std::string error;
        Place(c.draft, sink, placed, error);
        EXPECT_FALSE(placed) << c.what;
        EXPECT_EQ(error, std::string("the drawn pages are not as expected: ") + c.error) << c.what;
    }
}

// A table entry has ten digits for its object's place: a document whose
// places would pass them is refused, not written with longer entries. The
// draft's last object stands where the pictures' bytes bring a document
// near 10 GB.
TEST_F(PdfPicturesTest, PlacesPastTheTablesTenDigitsAreRefused) {
    CollectingSink sink;
    const std::string draft = Draft(sink, 300, 200);  // the picture's bytes move what follows
    const size_t table = draft.rfind("\nxref\n") + 1;
    ASSERT_GT(table, 0u);
    const size_t entries = draft.find('\n', table + 5) + 1;
    const size_t trailer = draft.find("trailer", entries);
    ASSERT_NE(trailer, std::string::npos);
    // The object that lies last in the draft.
    size_t last = 0;
    for (size_t e = entries; e + 20 <= trailer; e += 20)
        if (draft[e + 17] == 'n' && (last == 0 || draft.compare(e, 10, draft, last, 10) > 0))
            last = e;
    ASSERT_GT(last, 0u);
    const size_t index = (last - entries) / 20;

    struct Case {
        const char* place;
        bool placed;
    };
    for (const Case& c : {Case{"9000000000", true}, Case{"9999999999", false}}) {
        SCOPED_TRACE(c.place);
        std::string d = draft;
        d.replace(last, 10, c.place);
        bool placed = !c.placed;
        std::string error;
        Place(d, sink, placed, error);
        const std::string pdf = folder.ReadBytes("placed.pdf");
        EXPECT_EQ(placed, c.placed) << error;
        if (!c.placed) {
            EXPECT_EQ(error,
                      "the printed pages would pass the 10 GB that a PDF's cross-reference table "
                      "can address");
            continue;
        }
        // Moved by the picture's bytes, still in ten digits.
        const size_t placedTable = pdf.rfind("\nxref\n") + 1;
        const size_t placedEntry = pdf.find('\n', placedTable + 5) + 1 + index * 20;
        ASSERT_LE(placedEntry + 20, pdf.size());
        const std::string entry = pdf.substr(placedEntry, 20);
        EXPECT_GT(entry.substr(0, 10), std::string(c.place));
        EXPECT_EQ(entry.find_first_not_of("0123456789"), 10u) << entry;
        EXPECT_EQ(entry.substr(10), d.substr(last + 10, 10));
    }
}

}  // namespace
}  // namespace print_test
