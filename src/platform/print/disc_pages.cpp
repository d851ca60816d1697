/*
 * Finds a printer's disc pages by their square shape and by words in their keyword or name, then
 * orders them so that the page to use comes first.
 */
#include "platform/print/disc_pages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text/codecs.h"
#include "platform/text/fold.h"

namespace platform {

namespace {

// The UTF-8 keyword and the name are both A-Z folded and searched for substrings, so a word found
// inside a longer word also counts.
bool EitherHolds(const Paper& paper, std::initializer_list<std::wstring_view> words) {
    for (const std::wstring& s : {FoldAZ(FromUtf8(paper.keyword)), FoldAZ(paper.name)})
        for (std::wstring_view word : words)
            if (s.find(word) != std::wstring::npos)
                return true;
    return false;
}

bool IsCustom(const Paper& paper) {
    return EitherHolds(paper, {L"custom"});
}

}  // namespace

bool IsDiscPage(const Paper& paper) {
    // Width and length may differ by less than half a point and still count as square.
    return std::abs(paper.width - paper.length) < 0.5 &&
           EitherHolds(paper, {L"cd", L"dvd", L"disc", L"disk"});
}

std::vector<const Paper*> FindDiscPages(const Printer& printer) {
    std::vector<const Paper*> pages;
    for (const Paper& p : printer.papers)
        if (IsDiscPage(p))
            pages.push_back(&p);
    // The sort is stable, so pages with the same custom flag and width keep the printer's order;
    // e.g. a 329-point page comes before a 234-point one.
    std::stable_sort(pages.begin(), pages.end(), [](const Paper* a, const Paper* b) {
        if (IsCustom(*a) != IsCustom(*b))
            return IsCustom(*b);
        return a->width > b->width;
    });
    return pages;
}

const Paper* FindDiscPage(const Printer& printer) {
    std::vector<const Paper*> pages = FindDiscPages(printer);
    return pages.empty() ? nullptr : pages.front();
}

}  // namespace platform
