// How each oil is told apart: a colour that stays distinct for colour-blind readers, and a
// dash pattern so that a black-and-white print still separates the lines.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace olitra::chart {

struct OilStyle {
    std::string_view colour;
    std::string_view dashes;  // SVG dash array in pixels; empty: solid
    double firstDash = 0.0;   // length of the pattern's first dash
};

inline OilStyle oilStyle(std::size_t index) {
    static constexpr std::array<std::string_view, 6> kColours = {"#0072B2", "#D55E00", "#009E73",
                                                                 "#CC79A7", "#E69F00", "#56B4E9"};
    static constexpr std::array<OilStyle, 6> kDashes = {{{"", "", 0.0},
                                                         {"", "11 5", 11.0},
                                                         {"", "3 3", 3.0},
                                                         {"", "13 4 3 4", 13.0},
                                                         {"", "6 3", 6.0},
                                                         {"", "15 3 3 3 3 3", 15.0}}};
    // After the sixth oil the dash patterns move on by one, so no pair repeats soon.
    const std::size_t dash = (index + index / kColours.size()) % kDashes.size();
    OilStyle style = kDashes[dash];
    style.colour = kColours[index % kColours.size()];
    return style;
}

inline constexpr std::string_view kTextColour = "#222222";
inline constexpr std::string_view kQuietTextColour = "#555555";
inline constexpr std::string_view kFrameColour = "#333333";
inline constexpr std::string_view kMajorGridColour = "#C4C4C4";
inline constexpr std::string_view kFineGridColour = "#E6E6E6";
inline constexpr std::string_view kMarkColour = "#444444";
inline constexpr std::string_view kFontFamily = "DejaVu Sans, Arial, Helvetica, sans-serif";

}  // namespace olitra::chart
