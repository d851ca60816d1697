// Text measuring and DrawText on Pango.
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "platform/gfx/cairo_color.h"
#include "platform/gfx/device_context.h"
#include "platform/text/codecs.h"

namespace platform {
namespace {

// The character put between the kept start of a path and its last component.
constexpr std::wstring_view kEllipsis = L"\u2026";

// The text as Pango lays it out. The underline is held as UTF-8 byte offsets because Pango
// attributes index bytes. Both offsets stay -1 when nothing is underlined.
struct LayoutText {
    std::string utf8;
    int underline_begin = -1;  // byte range of the mnemonic letter
    int underline_end = -1;
};

// "&x" underlines x and "&&" stands for "&", unless prefixes are off.
LayoutText PrepareText(std::wstring_view text, bool prefixes) {
    // Examples: "&File" shows "File" with index 0 underlined, and "a&&b" shows "a&b" with nothing
    // underlined. A lone "&" at the very end is dropped. With several "&x", the last one is the
    // one underlined.
    LayoutText out;
    if (!prefixes) {
        out.utf8 = ToUtf8(text);
        return out;
    }
    std::wstring shown;
    size_t underline = std::wstring::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            shown += text[i];
        } else if (i + 1 < text.size()) {
            ++i;
            if (text[i] != L'&') {
                underline = shown.size();
            }
            shown += text[i];
        }
    }
    if (underline == std::wstring::npos) {
        out.utf8 = ToUtf8(shown);
        return out;
    }
    // The three pieces are converted separately so the underlined character's byte range is known.
    // For "Dé&tail", the start "Dé" takes 3 bytes, so the range is 3 to 4.
    out.utf8 = ToUtf8(std::wstring_view(shown).substr(0, underline));
    out.underline_begin = static_cast<int>(out.utf8.size());
    out.utf8 += ToUtf8(std::wstring_view(shown).substr(underline, 1));
    out.underline_end = static_cast<int>(out.utf8.size());
    out.utf8 += ToUtf8(std::wstring_view(shown).substr(underline + 1));
    return out;
}

// A layout on `cr` with the font and greyscale antialiasing (no colour
// fringes, so text keeps the colour it is drawn in).
PangoLayout* MakeLayout(cairo_t* cr, const Font& font, const LayoutText& text) {
    // The caller owns the returned layout and must g_object_unref it. The font options go onto the
    // layout's context, and pango_layout_context_changed makes the layout pick them up.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_new();
    // The font's families are joined into one comma-separated list, such as "Arial,Sans", which
    // Pango tries in order.
    std::string families;
    for (const std::string& family : font.families()) {
        families += (families.empty() ? "" : ",") + family;
    }
    pango_font_description_set_family(desc, families.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight()));
    // An absolute size, so pixel_height is taken in device units, not points.
    pango_font_description_set_absolute_size(desc, font.pixel_height() * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    pango_layout_set_text(layout, text.utf8.data(), static_cast<int>(text.utf8.size()));
    // Right-to-left text (Arabic) keeps the alignment it is drawn with, as
    // GDI's DrawText does: Pango would otherwise flip a left alignment to the
    // right and put the text under a tile's icon. The words themselves still
    // run right to left.
    pango_layout_set_auto_dir(layout, FALSE);
    // The attribute list is unreffed here once the layout has been given it.
    if (text.underline_begin >= 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = static_cast<guint>(text.underline_begin);
        underline->end_index = static_cast<guint>(text.underline_end);
        pango_attr_list_insert(attrs, underline);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    return layout;
}

PangoRectangle LogicalExtents(PangoLayout* layout) {
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical;
}

// Measures the text as a single paragraph, so line breaks add no lines. PathEllipsis calls this
// for each try.
int OneLineWidth(cairo_t* cr, const Font& font, std::wstring_view text, bool prefixes) {
    PangoLayout* layout = MakeLayout(cr, font, PrepareText(text, prefixes));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    const int width = LogicalExtents(layout).width;
    g_object_unref(layout);
    return width;
}

bool IsPathSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// Keeps the last path component and as much of the start as fits, with an
// ellipsis between them. When even the last component does not fit the
// caller ellipsizes the result at its end.
std::wstring PathEllipsis(cairo_t* cr, const Font& font, std::wstring_view text, int width,
                          bool prefixes) {
    if (OneLineWidth(cr, font, text, prefixes) <= width) {
        return std::wstring(text);
    }
    // Walks back to the last '/' or '\' and points at it, so the tail keeps its separator:
    // "/usr/share/a.txt" gives the head "/usr/share" and the tail "/a.txt". With no separator, the
    // head is the whole text and the tail is empty.
    size_t split = text.size();
    while (split > 0 && !IsPathSeparator(text[split - 1])) {
        --split;
    }
    split = split > 0 ? split - 1 : text.size();
    const std::wstring_view head = text.substr(0, split);
    const std::wstring_view tail = text.substr(split);
    auto candidate = [&](size_t keep) {
        std::wstring s(head.substr(0, keep));
        s += kEllipsis;
        s += tail;
        return s;
    };
    // Binary search for the longest start of the head that still fits. Because mid rounds up,
    // every step moves lo or hi. When even an empty start does not fit, lo stays 0 and the result
    // is the ellipsis plus the tail.
    size_t lo = 0;
    size_t hi = head.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (OneLineWidth(cr, font, candidate(mid), prefixes) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return candidate(lo);
}

}  // namespace

// No '&' handling: ampersands are measured as they stand. Without a cairo context the size is
// empty.
Size DeviceContext::GetTextExtent(std::wstring_view text) {
    if (cr_ == nullptr) {
        return {};
    }
    PangoLayout* layout = MakeLayout(cr_, state_.font, PrepareText(text, false));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    const PangoRectangle logical = LogicalExtents(layout);
    g_object_unref(layout);
    return {logical.width, logical.height};
}

// Returns the text height. The rectangle changes only with kTextCalcRect, and without a cairo
// context nothing is drawn and 0 is returned.
int DeviceContext::DrawText(std::wstring_view text, Rect& rect, unsigned format) {
    if (cr_ == nullptr) {
        return 0;
    }
    const bool prefixes = (format & kTextNoPrefix) == 0;
    const bool single_line = (format & kTextSingleLine) != 0;
    // Word breaking is ignored for single-line text.
    const bool word_break = !single_line && (format & kTextWordBreak) != 0;
    const int width = rect.width();

    std::wstring shown(text);
    bool end_ellipsis = (format & kTextEndEllipsis) != 0;
    // The path ellipsis is applied only when the rectangle has a positive width.
    if ((format & kTextPathEllipsis) != 0 && width > 0) {
        shown = PathEllipsis(cr_, state_.font, text, width, prefixes);
        end_ellipsis = true;  // for a last component wider than the rectangle
    }

    PangoLayout* layout = MakeLayout(cr_, state_.font, PrepareText(shown, prefixes));
    pango_layout_set_single_paragraph_mode(layout, single_line ? TRUE : FALSE);
    bool width_set = false;
    // Word wrapping takes precedence over the end ellipsis, so only one of them uses the layout
    // width. With a width of 0 or less, neither applies and the text is laid out unbounded.
    if (word_break && width > 0) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        width_set = true;
    } else if (end_ellipsis && width > 0) {
        // Every line on its own is cut to the width.
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        width_set = true;
    }
    // When both the centre and right bits are set, neither matches and the text is left-aligned.
    const unsigned horizontal = format & (kTextCenter | kTextRight);
    pango_layout_set_alignment(layout, horizontal == kTextCenter  ? PANGO_ALIGN_CENTER
                                       : horizontal == kTextRight ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_LEFT);
    const PangoRectangle logical = LogicalExtents(layout);
    int text_width = logical.width;
    // With an ellipsis requested and a layout width set, the reported width never exceeds the
    // rectangle's.
    if (width_set && (format & (kTextEndEllipsis | kTextPathEllipsis)) != 0) {
        text_width = std::min(text_width, width);
    }
    const int text_height = logical.height;

    // Measures only: the rectangle is resized from its top-left corner to the text, nothing is
    // drawn, and the layout is freed.
    if ((format & kTextCalcRect) != 0) {
        g_object_unref(layout);
        rect.right = rect.left + text_width;
        rect.bottom = rect.top + text_height;
        return text_height;
    }

    // Without a layout width, Pango aligns the lines among themselves only;
    // the block as a whole is placed here.
    int x = rect.left;
    // Subtracting logical.x removes the layout's own offset. The block is then aligned by hand:
    // for a 100-wide rectangle and 60-wide centred text, x is left + 20.
    if (!width_set) {
        x -= logical.x;
        if (horizontal == kTextCenter) {
            x += (width - logical.width) / 2;
        } else if (horizontal == kTextRight) {
            x += width - logical.width;
        }
    }
    int y = rect.top;
    // Vertical placement applies to single-line text only; other text starts at the top. For a
    // rectangle 30 high and text 14 high, centring gives y = top + 8.
    if (single_line && (format & kTextVCenter) != 0) {
        y = rect.top + (rect.height() - text_height) / 2;
    } else if (single_line && (format & kTextBottom) != 0) {
        y = rect.bottom - text_height;
    }

    // Save and restore keep the clip and the source colour from outliving this call.
    cairo_save(cr_);
    if ((format & kTextNoClip) == 0) {
        cairo_new_path(cr_);
        // Negative sizes are clamped to 0, so an inverted rectangle clips everything away.
        cairo_rectangle(cr_, rect.left, rect.top, std::max(0, width), std::max(0, rect.height()));
        cairo_clip(cr_);
    }
    // The opaque background fills only the text's logical box, not the whole rectangle.
    if (state_.bk_mode == BackgroundMode::Opaque) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, x + logical.x, y + logical.y, logical.width, logical.height);
        SetSourceColor(cr_, state_.bk_color);
        cairo_fill(cr_);
    }
    SetSourceColor(cr_, state_.text_color);
    // The layout is drawn with its top-left corner at the current point.
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
    return text_height;
}

}  // namespace platform
