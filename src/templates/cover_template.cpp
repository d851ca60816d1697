/*
 * Defines the global template list and the helpers that change its templates. The index helpers
 * check the bounds first and return false without any change for an index out of range.
 * CopyTemplate merges guide shapes instead of replacing them, and ClampTemplateNumber bounds
 * lengths.
 */
#include "templates/cover_template.h"

#include <algorithm>
#include <cmath>

CTemplateList TemplateList;

bool DeleteTemplate(int index, std::vector<CoverTemplate>* array) {
    std::vector<CoverTemplate>& templates = array ? *array : TemplateList.m_templates;
    if (index < 0 || static_cast<size_t>(index) >= templates.size()) {
        return false;
    }
    templates.erase(templates.begin() + index);
    return true;
}

bool SetTemplateGeometry(int index, double x, double y, double width, double height,
                         double holeSize) {
    std::vector<CoverTemplate>& templates = TemplateList.m_templates;
    if (index < 0 || static_cast<size_t>(index) >= templates.size()) {
        return false;
    }
    CoverTemplate& t = templates[index];
    t.X = x;
    t.Y = y;
    t.Width = width;
    t.Height = height;
    t.HoleSize = holeSize;
    return true;
}

void CopyTemplate(const CoverTemplate& source, CoverTemplate& target) {
    // The target's own shapes are moved out before the whole-struct assignment overwrites them,
    // then put back in front. A target with 2 lines copied from a source with 3 ends with 5 lines,
    // the target's 2 first.
    std::vector<TemplateShape> lines = std::move(target.Lines);
    std::vector<TemplateShape> rects = std::move(target.Rects);
    target = source;
    target.Lines.insert(target.Lines.begin(), lines.begin(), lines.end());
    target.Rects.insert(target.Rects.begin(), rects.begin(), rects.end());
}

double ClampTemplateNumber(double value) {
    // NaN becomes 0 because std::clamp's comparisons would pass a NaN through unchanged.
    // Infinities are clamped to the limit.
    if (std::isnan(value)) {
        return 0;
    }
    return std::clamp(value, -kTemplateNumberLimit, kTemplateNumberLimit);
}
