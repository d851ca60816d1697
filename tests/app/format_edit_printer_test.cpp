// The template editor's printer lists, from the private cupsd: the paper
// sources and media types of the printer the print dialog holds, each with
// the number that the print job maps back to the same choice.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gmock/gmock.h>

#include "app/template_editor/format_edit_ids.h"
#include "format_edit_fixture.h"
#include "platform/print/choice_map.h"
#include "printing/print_dialog.h"
#include "tests/platform/print/print_test_support.h"
#include "tests/printing/print_fixture.h"

namespace format_edit_testing {
namespace {

namespace id = format_edit_id;

// Adds two things to the base fixture: the private cupsd, which every test here needs, and one
// template "A". With that template, the editor opens with row 0 selected and fills both printer
// lists for it.
class PrinterListsTest : public FormatEditTest {
  protected:
    void SetUp() override {
        FormatEditTest::SetUp();
        // The base SetUp pointed the print system at an address where no server listens. If the
        // private cupsd cannot be reached, the test ends here, before any editor runs.
        ASSERT_TRUE(print_test::UsePrivateCupsd()) << "the private cupsd is not running";
        // Replaces the whole list, so each test starts with exactly this one template, whatever
        // the base SetUp left.
        TemplateList.m_templates = {Named(L"A")};
    }

    // A queue of a PPD made by the test: the plain printer with `slots`
    // input slots and `media` media types.
    std::string QueueWith(int slots, int media) {
        // Reads the shipped plain PPD whole, in binary, so the option blocks appended below follow
        // its text unchanged.
        std::ifstream plain(print_test::PpdPath("plain.ppd"), std::ios::binary);
        std::string ppd{std::istreambuf_iterator<char>(plain), std::istreambuf_iterator<char>()};
        // Appends one PickOne option with `count` choices. A count of 0 appends nothing, so the
        // PPD offers no such option at all. Example: InputSlot, "Slot", 2 gives an OpenUI line, a
        // default of InputSlot1, the choices "InputSlot1/Slot 1" and "InputSlot2/Slot 2", and a
        // CloseUI line.
        auto option = [&](const char* key, const char* title, int count) {
            if (count == 0) {
                return;
            }
            ppd += std::string("\n*OpenUI *") + key + "/" + title + ": PickOne\n";
            ppd += std::string("*Default") + key + ": " + key + "1\n";
            for (int i = 1; i <= count; ++i) {
                ppd += "*" + std::string(key) + " " + key + std::to_string(i) + "/" + title + " " +
                       std::to_string(i) + ": \"\"\n";
            }
            ppd += std::string("*CloseUI: *") + key + "\n";
        };
        option("InputSlot", "Slot", slots);
        option("MediaType", "Media", media);
        // The name holds the process id and both counts, so each case gets its own queue. For
        // example, process 4242 with 60 slots and 30 media gives Editor4242_60x30.
        std::string name = "Editor" + std::to_string(getpid()) + "_" + std::to_string(slots) + "x" +
                           std::to_string(media);
        folder_.WriteBytes(name + ".ppd", ppd);
        int status = -1;
        // The helper's "add" command registers the queue with the PPD just written. A status other
        // than 0 fails the case, but the name is still returned, so the caller goes on with it.
        print_test::Run({std::string(PRINT_TEST_DIR) + "/private-cupsd", "add", PRINT_CUPSD_DIR,
                         name, folder_.NativePath(name + ".ppd")},
                        &status);
        EXPECT_EQ(status, 0);
        return name;
    }

    // Lists records the two combo boxes as the editor filled them: their texts and item data in
    // list order, and their selections. It also records whether the media list and its caption
    // were both enabled.
    struct Lists {
        std::vector<std::wstring> sources, media;
        std::vector<std::int64_t> sourceData, mediaData;
        int sourceSel = -1, mediaSel = -1;
        bool mediaEnabled = true;
    };
    Lists ListsOf(const std::string& queue) {
        // The editor reads the printer held by the global print dialog, so the queue must be held
        // before RunEditor starts.
        GlobalPrintDialog.HoldForTests(queue, platform::DeviceMode{});
        Lists lists;
        // The body only reads and does not end the dialog. RunEditor then cancels it, so nothing
        // is stored.
        RunEditor([&](CFormatEditDialog& d) {
            platform::ComboBox& sources = *d.Item<platform::ComboBox>(id::kPaperSource);
            platform::ComboBox& media = *d.Item<platform::ComboBox>(id::kMediaType);
            for (int i = 0; i < sources.GetCount(); ++i) {
                lists.sources.push_back(sources.GetItemText(i));
                lists.sourceData.push_back(sources.GetItemData(i));
            }
            for (int i = 0; i < media.GetCount(); ++i) {
                lists.media.push_back(media.GetItemText(i));
                lists.mediaData.push_back(media.GetItemData(i));
            }
            lists.sourceSel = sources.GetCurSel();
            lists.mediaSel = media.GetCurSel();
            lists.mediaEnabled = media.IsEnabled() && d.Child(id::kMediaTypeCaption)->IsEnabled();
        });
        return lists;
    }
};

TEST_F(PrinterListsTest, PhotoPrinterListsItsChoicesInOrderThenTheDefault) {
    Lists lists = ListsOf("PlakatoPhoto");
    EXPECT_EQ(lists.sources, (std::vector<std::wstring>{L"Automatic", L"Rear Tray", L"Cassette",
                                                        L"CD/DVD Tray", L"<printer default>"}));
    EXPECT_EQ(lists.media,
              (std::vector<std::wstring>{L"Plain Paper", L"Glossy Photo Paper",
                                         L"Printable CD or DVD", L"<printer default>"}));
    // A fresh template selects the trailing default entry: index 4 of the five sources and index 3
    // of the four media types.
    EXPECT_EQ(lists.sourceSel, 4);
    EXPECT_EQ(lists.mediaSel, 3);
    EXPECT_TRUE(lists.mediaEnabled);
    // The default entry carries -1, which stands for no choice of the editor's own.
    EXPECT_EQ(lists.sourceData.back(), -1);
    EXPECT_EQ(lists.mediaData.back(), -1);
    EXPECT_EQ(lists.sourceData[3], 263);  // the disc tray
    EXPECT_EQ(lists.mediaData[2], 287);   // the disc media

    // Each number the editor stores maps back to the choice shown.
    platform::Printer printer = print_test::PpdPrinter("photo.ppd", "PlakatoPhoto");
    // The condition i + 1 < size skips the trailing default, whose -1 names no choice. Each other
    // entry i must map back to the printer's i-th choice, so the list keeps the PPD's order.
    for (size_t i = 0; i + 1 < lists.sourceData.size(); ++i) {
        const platform::PrinterChoice* slot =
            platform::InputSlotForSource(printer, static_cast<int>(lists.sourceData[i]));
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->keyword, printer.inputSlots[i].keyword);
    }
    for (size_t i = 0; i + 1 < lists.mediaData.size(); ++i) {
        const platform::PrinterChoice* type =
            platform::MediaTypeForNumber(printer, static_cast<int>(lists.mediaData[i]));
        ASSERT_NE(type, nullptr) << i;
        EXPECT_EQ(type->keyword, printer.mediaTypes[i].keyword);
    }
}

TEST_F(PrinterListsTest, ChosenEntriesAreStoredAndShownAgain) {
    GlobalPrintDialog.HoldForTests("PlakatoPhoto", platform::DeviceMode{});
    RunEditor([](CFormatEditDialog& d) {
        platform::ComboBox& sources = *d.Item<platform::ComboBox>(id::kPaperSource);
        platform::ComboBox& media = *d.Item<platform::ComboBox>(id::kMediaType);
        // ChooseByUser acts as a user's selection. The change handler therefore stores the item
        // data in template 0 at once, before OK.
        sources.ChooseByUser(1);
        media.ChooseByUser(1);
        EXPECT_EQ(TemplateList.m_templates[0].PaperSource, sources.GetItemData(1));
        EXPECT_EQ(TemplateList.m_templates[0].MediaType, media.GetItemData(1));
        // A source the printer does not offer keeps the list as it shows.
        TemplateList.m_templates[0].PaperSource = 77;
        // ShowTemplate reads the template back into the fields. With no entry matching 77, the
        // source list keeps selection 1.
        d.ShowTemplate();
        EXPECT_EQ(sources.GetCurSel(), 1);
        d.OnOK();
    });
}

TEST_F(PrinterListsTest, ListsFollowWhatThePrinterOffers) {
    struct Case {
        int slots, media;
        size_t sourceItems, mediaItems;
        bool mediaEnabled;
    };
    // The source list always ends with the default, so 0 slots gives 1 item and 60 slots gives 61.
    // The media list is enabled only when it holds more than the default.
    const Case cases[] = {
        {0, 1, 1, 2, true},     // one media type: it and the default
        {0, 0, 1, 1, false},    // none: only the default, the list off
        {60, 30, 61, 31, true}  // no limit of its own
    };
    for (const Case& c : cases) {
        Lists lists = ListsOf(QueueWith(c.slots, c.media));
        EXPECT_EQ(lists.sources.size(), c.sourceItems) << c.slots;
        EXPECT_EQ(lists.media.size(), c.mediaItems) << c.media;
        EXPECT_EQ(lists.mediaEnabled, c.mediaEnabled) << c.media;
        EXPECT_EQ(lists.media.back(), L"<printer default>");
    }
    // The plain queue's PPD has no media types of its own, so it yields only the default, with the
    // list turned off.
    Lists plain = ListsOf("PlakatoPlain");
    EXPECT_EQ(plain.media.size(), 1u);
    EXPECT_FALSE(plain.mediaEnabled);
}

TEST_F(PrinterListsTest, APrintedJobUsesTheChoiceMadeInTheEditor) {
    std::string queue = print_test::AddQueue("EditorChoice", "photo.ppd");
    platform::Printer printer = print_test::PpdPrinter("photo.ppd", queue);
    print_test::StandInWindow window;
    print_test::CountingHooks hooks;
    CoverPrinter coverPrinter{window};
    coverPrinter.m_printHooks = &hooks;
    CoverImage = print_test::SolidPicture(60, 60, 0x000000);
    // The loop runs once per entry of the longer list. The shorter list repeats its last choice
    // through min(k, size - 1). For example, with 4 slots and 3 media types, k = 3 pairs slot 3
    // with media type 2. This relies on photo.ppd offering at least one of each.
    size_t count = std::max(printer.inputSlots.size(), printer.mediaTypes.size());
    for (size_t k = 0; k < count; ++k) {
        int source = static_cast<int>(std::min(k, printer.inputSlots.size() - 1));
        int media = static_cast<int>(std::min(k, printer.mediaTypes.size() - 1));
        // The queue is held again in every round, so each editor run lists this printer's choices.
        GlobalPrintDialog.HoldForTests(queue, platform::DeviceMode{});
        RunEditor([&](CFormatEditDialog& d) {
            // Combo index k matches index k of the printer's lists, as the first test showed, so
            // the keywords checked below are those of the choices picked.
            d.Item<platform::ComboBox>(id::kPaperSource)->ChooseByUser(source);
            d.Item<platform::ComboBox>(id::kMediaType)->ChooseByUser(media);
            d.OnOK();
        });
        // The print dialog is answered OK so that OnPrint submits a job. Right afterwards it is
        // set back to Cancel, so no later print dialog is accepted unless it is set again.
        GlobalPrintDialog.AnswerForTests(
            [](std::string&, platform::DeviceMode&) { return platform::kDialogOk; });
        coverPrinter.OnPrint();
        GlobalPrintDialog.AnswerForTests(
            [](std::string&, platform::DeviceMode&) { return platform::kDialogCancel; });
        // The job id must be positive. Its attributes are read once the job has finished.
        int job = print_test::LastJob(queue);
        ASSERT_GT(job, 0);
        auto attributes = print_test::FinishedJobAttributes(queue, job);
        EXPECT_EQ(attributes["media-source"],
                  printer.inputSlots[static_cast<size_t>(source)].keyword)
            << k;
        EXPECT_EQ(attributes["media-type"], printer.mediaTypes[static_cast<size_t>(media)].keyword)
            << k;
    }
    // Releases the picture that was set up for printing.
    ClearImage(CoverImage);
}

}  // namespace
}  // namespace format_edit_testing
