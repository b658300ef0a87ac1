// Pieces of JSON text, written directly as the table streams out.
#pragma once

#include <string>
#include <string_view>

namespace olitra::exporter {

// Appends text as a JSON string: quotes, backslashes and control characters escaped;
// the (well-formed) UTF-8 of the rest passes unchanged.
void appendJsonString(std::string& out, std::string_view text);

// Appends "key": and the float as its shortest text.
void appendJsonNumberMember(std::string& out, std::string_view key, float value);

}  // namespace olitra::exporter
