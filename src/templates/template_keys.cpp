/*
 * Sorts lines of the template definitions file by form and maps a key's lowered text to the key it
 * names. The reader and the writer's trailer check both classify a line first and look up its key
 * only for a key line.
 */
#include "templates/template_keys.h"

#include <utility>

TemplateLine ClassifyTemplateLine(std::wstring_view line) {
    // The trailer marker starts with "//", so its own line counts as a comment.
    if (line.empty() || line.starts_with(L"//") || line.starts_with(L"--")) {
        return TemplateLine::Comment;
    }
    if (line[0] == L'[') {
        return TemplateLine::SectionHead;
    }
    if (line.find(L'=') != std::wstring_view::npos) {
        return TemplateLine::KeyLine;
    }
    return TemplateLine::Other;
}

std::optional<TemplateKey> FindTemplateKey(std::wstring_view loweredKey) {
    static constexpr std::pair<std::wstring_view, TemplateKey> kWords[] = {
        {L"papersource", TemplateKey::PaperSource},
        {L"printquality", TemplateKey::PrintQuality},
        {L"mediatype", TemplateKey::MediaType},
        {L"autodetect", TemplateKey::AutoDetect},
        {L"calibratex", TemplateKey::CalibrateX},
        {L"calibratey", TemplateKey::CalibrateY},
        {L"holesize", TemplateKey::HoleSize},
        {L"translation_id", TemplateKey::TranslationId},
        {L"internal_id", TemplateKey::InternalId},
        {L"size", TemplateKey::Size},
        {L"position", TemplateKey::Position},
        {L"line", TemplateKey::Line},
        {L"rect", TemplateKey::Rect},
        {L"tray", TemplateKey::Tray},
        {L"label", TemplateKey::Label},
        {L"spine_transformation", TemplateKey::SpineTransformation},
        {L"original_spine", TemplateKey::OriginalSpine},
        {L"target_spine", TemplateKey::TargetSpine},
    };
    for (const auto& [word, key] : kWords) {
        // A substring match: "size_inches" finds Size, and "holesize" finds HoleSize only because
        // it is tried before Size.
        if (loweredKey.find(word) != std::wstring_view::npos) {
            return key;
        }
    }
    return std::nullopt;
}
