// The printer settings of one job, as the templates and the print dialog
// speak of them. Every field is optional: an empty field leaves the choice to
// the printer's own default.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Paper sources and media types of the templates that mean the printer's
// disc tray; choice_map finds the matching choices by name.
inline constexpr int kSourceDiscTray = 263;
inline constexpr int kMediaDiscTray = 287;

inline constexpr int kOrientationPortrait = 1;
inline constexpr int kOrientationLandscape = 2;

// Print qualities below zero; a positive quality is a resolution in dots per
// inch.
inline constexpr int kQualityDraft = -1;
inline constexpr int kQualityLow = -2;
inline constexpr int kQualityMedium = -3;
inline constexpr int kQualityHigh = -4;

struct DeviceMode {
    // The printer's paper keyword (its PPD name, e.g. "A4" or "CDTrayG").
    std::optional<std::string> paper;
    // Template numbers, mapped to the printer's choices by choice_map.h.
    std::optional<int> defaultSource;
    std::optional<int> mediaType;
    std::optional<int> orientation;
    std::optional<int> printQuality;
    // Copies the user asked for in the print dialog (1 to 999).
    std::optional<int> copies;
    // Further PPD options (keyword, choice) that lift a constraint of the
    // printer, e.g. its duplexer turned off for glossy paper. Worked out
    // anew from the fields above by ResolveConflicts (constraints.h).
    std::vector<std::pair<std::string, std::string>> ppdChoices;

    friend bool operator==(const DeviceMode&, const DeviceMode&) = default;
};

}  // namespace platform
