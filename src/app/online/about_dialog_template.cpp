/*
 * Builds the About dialog's template from a table of control ids, captions and rectangles, and
 * hands the same object to every caller. Rows become items in the order written. The website, mail
 * and cover-site rows take their captions from the site settings' names.
 */
#include "app/online/about_dialog_template.h"

#include "app/online/about_ids.h"
#include "platform/net/site_settings.h"

const platform::DialogTemplate& AboutDialogTemplate() {
    using namespace about_id;
    struct Item {
        int id;
        const wchar_t* caption;
        int x, y, cx, cy;
    };
    // A table-wide static, so the rows are made once. Each row's id must come from about_id so
    // that the dialog's code can find the control it stands for.
    static const Item kItems[] = {
        {kClose, L"", 505, 15, 18, 17},
        {kTitle, L"About", 19, 8, 466, 24},
        {kIcon, L"<<ICON>>", 45, 42, 114, 107},
        {kWebsiteCaption, L"Website:", 195, 46, 90, 16},
        {kWebsite, ProductWebHost, 291, 46, 231, 16},
        {kMailCaption, L"E-mail:", 195, 63, 90, 18},
        {kMail, ContactMailAddress, 291, 63, 231, 18},
        {kVersionCaption, L"Version:", 195, 81, 90, 18},
        {kVersion, L"V2.00", 291, 81, 231, 18},
        {kBuildCaption, L"Build:", 195, 99, 90, 18},
        {kBuild, L"01-01-1000-16:45", 291, 99, 231, 18},
        {kCoversCaption, L"Download Covers:", 196, 132, 90, 16},
        {kCoverSite1, CoverSiteHost1, 292, 132, 231, 16},
        {kCoverSite2, CoverSiteHost2, 292, 149, 231, 16},
        {kCheckForUpdates, L"Check for Updates", 21, 151, 162, 24},
        {kAppeal, L"<<BEG>>", 19, 184, 503, 80},
        {kAmountCaption, L"Donate Amount:", 85, 268, 102, 18},
        {kAmountCombo, L"<<COMBOBOX>>", 193, 267, 145, 22},
        {kDonateImage, L"<<PAYPAL>>", 343, 265, 142, 26},
        {kCardsImage, L"<<CREDITCARDS>>", 343, 294, 142, 21},
    };
    // An immediately called lambda sets up a function-local static, so the items are pushed on the
    // first call only, with the initialization made thread-safe by the language. Every later call
    // returns a reference to that same template.
    static const platform::DialogTemplate t = [] {
        // caption = false asks for no caption bar. The whole dialog is 541 wide and 319 high, and
        // each item's rectangle lies inside that.
        platform::DialogTemplate made{.id = 137, .cx = 541, .cy = 319, .caption = false};
        for (const Item& item : kItems) {
            made.items.push_back({.id = item.id,
                                  .caption = item.caption,
                                  .x = item.x,
                                  .y = item.y,
                                  .cx = item.cx,
                                  .cy = item.cy});
        }
        return made;
    }();
    return t;
}
