// The few SVG elements the chart is made of, written with locale-independent numbers.
#pragma once

#include <string>
#include <string_view>

#include "chart/label_layout.h"

namespace olitra::chart {

// Two decimals, trailing zeros dropped: a hundredth of a pixel is finer than any renderer.
std::string svgNumber(double value);

struct Stroke {
    std::string_view colour;
    double width = 1.0;
    std::string dashes = {};  // SVG dash array; empty: solid
    double dashOffset = 0.0;
};

std::string svgLine(double x1, double y1, double x2, double y2, const Stroke& stroke);
std::string svgRect(const PixelRect& rect, std::string_view fill, std::string_view extra = {});
std::string svgCircle(double cx, double cy, double r, std::string_view fill,
                      std::string_view strokeColour = {}, double strokeWidth = 0.0);
std::string svgText(const Label& label);

}  // namespace olitra::chart
