#include "chart/label_layout.h"

#include "chart/svg_text.h"

namespace olitra::chart {

namespace {

// DejaVu Sans: ascent with accented capitals 0.93 em, descent 0.24 em.
constexpr double kAscentEm = 0.95;
constexpr double kDescentEm = 0.26;

}  // namespace

PixelRect labelBox(const Label& label) {
    const double length = textWidthEm(label.text) * label.size * (label.bold ? 1.1 : 1.0);
    double before = 0.0;  // along the baseline, before the anchor point
    if (label.anchor == Anchor::middle) before = length / 2.0;
    if (label.anchor == Anchor::end) before = length;
    const double ascent = kAscentEm * label.size;
    const double descent = kDescentEm * label.size;
    if (label.upright) {
        return {label.x - ascent, label.y - (length - before), label.x + descent, label.y + before};
    }
    return {label.x - before, label.y - ascent, label.x - before + length, label.y + descent};
}

bool overlap(const PixelRect& a, const PixelRect& b, double gap) {
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap &&
           b.top < a.bottom + gap;
}

bool inside(const PixelRect& box, const PixelRect& area) {
    return box.left >= area.left && box.right <= area.right && box.top >= area.top &&
           box.bottom <= area.bottom;
}

bool isFree(const LabelLayout& layout, const PixelRect& box, double gap) {
    for (const PixelRect& taken : layout.boxes) {
        if (overlap(box, taken, gap)) return false;
    }
    for (const PixelRect& taken : layout.obstacles) {
        if (overlap(box, taken, gap)) return false;
    }
    return true;
}

bool tryPlace(LabelLayout& layout, const Label& label, const PixelRect& area, double gap) {
    const PixelRect box = labelBox(label);
    if (!inside(box, area) || !isFree(layout, box, gap)) return false;
    layout.labels.push_back(label);
    layout.boxes.push_back(box);
    return true;
}

}  // namespace olitra::chart
