// Text that goes into the SVG document: outside input made safe, and the room a text takes
// when it is drawn, estimated so that labels can be placed apart before any renderer sees
// them.
#pragma once

#include <string>
#include <string_view>

namespace olitra::chart {

// Valid UTF-8 with every character that XML forbids or that would steer the layout
// (control characters, invalid or overlong sequences, surrogates, non-characters) replaced
// by U+FFFD.
std::string cleanText(std::string_view bytes);

// Clean text with &, <, >, " and ' written as entities: safe as element content and inside
// a quoted attribute.
std::string xmlEscaped(std::string_view cleanUtf8);

// Width of clean text in ems of the chart's sans-serif family, taken generously (at least
// the advance of DejaVu Sans, which is the widest of the family list) so that a reserved
// box always holds the drawn text.
double textWidthEm(std::string_view cleanUtf8);

// The text itself when it fits in maxEm, otherwise as many leading characters as fit
// followed by an ellipsis.
std::string fittedText(std::string_view cleanUtf8, double maxEm);

}  // namespace olitra::chart
