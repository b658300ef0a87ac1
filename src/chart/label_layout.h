// Labels and the room they take: every text of the chart reserves a box, and a box is only
// taken where it meets no box taken before, so that no label is drawn over another.
#pragma once

#include <string>
#include <vector>

#include "chart/chart.h"

namespace olitra::chart {

enum class Anchor { start, middle, end };

struct Label {
    std::string text;  // clean UTF-8, escaped when written
    double x = 0.0;    // anchor point on the baseline
    double y = 0.0;
    double size = 11.0;  // font size, pixels
    Anchor anchor = Anchor::start;
    std::string fill = "#222222";
    bool bold = false;
    bool upright = false;  // turned a quarter left, reading upwards, as a vertical axis title
    bool halo = false;     // drawn over the plot
};

// The box a label's glyphs stay within: its estimated advance, the family's ascent (with
// the accents of capitals) and descent.
PixelRect labelBox(const Label& label);

bool overlap(const PixelRect& a, const PixelRect& b, double gap);
bool inside(const PixelRect& box, const PixelRect& area);

struct LabelLayout {
    std::vector<Label> labels;
    std::vector<PixelRect> boxes;      // boxes[i] belongs to labels[i]
    std::vector<PixelRect> obstacles;  // marks that labels must not cover either
};

// No box or obstacle taken comes nearer than `gap`.
bool isFree(const LabelLayout& layout, const PixelRect& box, double gap);
// Takes the label when its box is free and lies inside `area`.
bool tryPlace(LabelLayout& layout, const Label& label, const PixelRect& area, double gap);

}  // namespace olitra::chart
