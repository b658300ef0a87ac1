// Text as one CSV field (RFC 4180), safe to open in a spreadsheet.
#pragma once

#include <string>
#include <string_view>

namespace olitra::exporter {

// Quotes the text when it holds a comma, a quote or a line break, doubling its quotes. A
// text that a spreadsheet would take for a formula (it starts with =, +, - or @) gets a
// leading apostrophe, the usual guard against formula injection.
std::string csvField(std::string_view text);

}  // namespace olitra::exporter
