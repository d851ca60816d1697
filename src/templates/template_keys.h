// The line forms and key words of the template definitions file, shared by
// its reader and writer.
#pragma once

#include <optional>
#include <string_view>

// Everything from the first occurrence of this text is kept as it stands.
constexpr std::wstring_view kTrailerMarker = L"// ******";

enum class TemplateLine { Comment, SectionHead, KeyLine, Other };

TemplateLine ClassifyTemplateLine(std::wstring_view line);

// In the order they are looked for: the first one a key contains wins (so
// HOLESIZE comes before SIZE).
enum class TemplateKey {
    PaperSource,
    PrintQuality,
    MediaType,
    AutoDetect,
    CalibrateX,
    CalibrateY,
    HoleSize,
    TranslationId,
    InternalId,
    Size,
    Position,
    Line,
    Rect,
    Tray,
    Label,
    SpineTransformation,
    OriginalSpine,
    TargetSpine,
};

// The key word of a key (the text before "="), given with A-Z lowered.
std::optional<TemplateKey> FindTemplateKey(std::wstring_view loweredKey);
