// The control ids of the About dialog's template (137).
#pragma once

namespace about_id {

// Each id must differ from every other, since the template gives one item per id and a duplicate
// would make two controls share it.
constexpr int kTitle = 1001;
constexpr int kAmountCombo = 1017;
constexpr int kClose = 1023;
constexpr int kCheckForUpdates = 1024;
constexpr int kIcon = 1029;
constexpr int kVersionCaption = 1040;
constexpr int kBuildCaption = 1041;
constexpr int kDonateImage = 1042;
constexpr int kAmountCaption = 1043;
constexpr int kCardsImage = 1044;
constexpr int kWebsiteCaption = 1362;
constexpr int kWebsite = 1363;
constexpr int kCoversCaption = 1364;
constexpr int kMailCaption = 1365;
constexpr int kMail = 1366;
constexpr int kCoverSite1 = 1367;
constexpr int kCoverSite2 = 1368;
constexpr int kAppeal = 1369;
// Unlike the others, these two lie outside the 1000 range; only their being distinct matters.
constexpr int kVersion = 12347;
constexpr int kBuild = 12348;

}  // namespace about_id
