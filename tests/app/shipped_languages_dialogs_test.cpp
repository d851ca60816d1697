// The dark dialogs in every shipped language: each check box's, radio
// button's, tile's, button's, label's and heading's text fits its control
// without being shortened, wherever the English one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/online/about_dialog.h"
#include "app/online/about_ids.h"
#include "app/dialogs/batch_printing_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/second_image_dialog.h"
#include "dialog_fixture.h"
#include "platform/gfx/device_context.h"
#include "platform/text/codecs.h"

namespace {

using dialog_testing::DialogTest;

// One text and the width its control leaves for it, by the control's own
// drawing.
struct Fit {
    std::wstring text;
    int width;  // of the text in its font
    int room;
    int controlId;
};

class Fits {
  public:
    void Add(platform::Window& control, const platform::Font& font, int room) {
        dc_.SelectFont(font);
        fits.push_back(
            {control.Text(), dc_.GetTextExtent(control.Text()).width, room, control.Id()});
    }
    // The text starts beside the indicator.
    void Add(CModernUICheckBox& box) { Add(box, box.m_font, box.ClientRect().width() - 34); }
    // From beside the indicator to as far before the right edge.
    void Add(CModernUIRadioButton& radio) {
        Add(radio, radio.m_font, radio.ClientRect().width() - 2 * 28);
    }
    // From m_textX to m_textX before the right edge.
    void Add(CTile& tile) { Add(tile, tile.m_font, tile.ClientRect().width() - 2 * tile.m_textX); }
    void Add(CHeaderControl& header) { Add(header, header.m_font, header.ClientRect().width()); }
    // Centred, shortened when wider than the button.
    void Add(CModernUIButton& button) { Add(button, button.m_font, button.ClientRect().width()); }
    // A label as wide as its text, up to the control beside it.
    void Add(CModernUILabel& label, platform::Window& beside) {
        Add(label, label.m_font, beside.WindowRect().left - label.WindowRect().left);
    }

    std::vector<Fit> fits;

  private:
    platform::DeviceContext dc_ = platform::DeviceContext::CreateMemory(1, 1);
};

class ShippedLanguagesTest : public DialogTest {
  protected:
    // Opens D in English and in every other shipped language; `collect`
    // lists the texts to compare.
    template <typename D>
    void ExpectFits(const std::function<void(D&, Fits&)>& collect) {
        SetAppFolderForTest(platform::FromUtf8(PLAKATO_BIN_DIR));
        std::vector<Fit> english;
        for (int language = 0; language < kLanguageCount; ++language) {
            LanguageTable.SetLanguage(language);
            ASSERT_EQ(LanguageTable.CurrentLanguage(), language);
            const std::string name = platform::ToUtf8(LanguageNames[static_cast<size_t>(language)]);
            D dialog;
            Run<D>(dialog, [&](D& d) {
                Fits fits;
                collect(d, fits);
                if (language == 0) {
                    english = fits.fits;
                    return;
                }
                ASSERT_EQ(fits.fits.size(), english.size());
                for (size_t i = 0; i < english.size(); ++i) {
                    const Fit& fit = fits.fits[i];
                    if (english[i].width > english[i].room) {
                        continue;  // shortened in English too
                    }
                    EXPECT_LE(fit.width, fit.room)
                        << name << ": \"" << platform::ToUtf8(fit.text) << "\" in control "
                        << fit.controlId << " is " << fit.width - fit.room << " pixels too wide";
                }
            });
        }
        EXPECT_FALSE(english.empty());
    }
};

TEST_F(ShippedLanguagesTest, SettingsTextsFit) {
    ExpectFits<COptionsDialog>([](COptionsDialog& d, Fits& fits) {
        for (CModernUICheckBox& box : d.m_checkBoxes) {
            fits.Add(box);
        }
        fits.Add(d.m_languageLabel);
        fits.Add(d.m_titleHeader);
    });
}

TEST_F(ShippedLanguagesTest, SecondImageTextsFit) {
    ExpectFits<CSecondImageDialog>([](CSecondImageDialog& d, Fits& fits) {
        for (CTile* tile :
             {&d.m_selectTile, &d.m_rotateTile, &d.m_pasteTile, &d.m_printTile, &d.m_clearTile}) {
            fits.Add(*tile);
        }
        fits.Add(d.m_findMatchingCheck);
        fits.Add(d.m_titleHeader);
        fits.Add(d.m_statusHeader);
    });
}

TEST_F(ShippedLanguagesTest, BatchPrintingTextsFit) {
    ExpectFits<CBatchPrintingDialog>([](CBatchPrintingDialog& d, Fits& fits) {
        for (CTile* tile : {&d.m_clearTile, &d.m_printTile, &d.m_addTile}) {
            fits.Add(*tile);
        }
        fits.Add(d.m_autodetectRadio);
        fits.Add(d.m_fixedRadio);
        fits.Add(d.m_titleHeader);
    });
}

TEST_F(ShippedLanguagesTest, AboutTextsFit) {
    ExpectFits<CAboutDialog>([](CAboutDialog& d, Fits& fits) {
        using namespace about_id;
        struct Pair {
            int caption;
            int beside;
        };
        for (const Pair& p :
             {Pair{kWebsiteCaption, kWebsite}, Pair{kMailCaption, kMail},
              Pair{kVersionCaption, kVersion}, Pair{kBuildCaption, kBuild},
              Pair{kCoversCaption, kCoverSite1}, Pair{kAmountCaption, kAmountCombo}}) {
            fits.Add(*d.Label(p.caption), *d.Child(p.beside));
        }
        fits.Add(d.m_checkButton);
        fits.Add(d.m_title);
    });
}

}  // namespace
