// Pieces of JSON text, written directly as the table streams out.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace olitra::exporter {

// Appends text as a JSON string: quotes, backslashes and control characters escaped;
// the (well-formed) UTF-8 of the rest passes unchanged.
void appendJsonString(std::string& out, std::string_view text);

// Appends "key": and text as a JSON string.
void appendJsonStringMember(std::string& out, std::string_view key, std::string_view text);

// Appends "key": and the float as its shortest text.
void appendJsonNumberMember(std::string& out, std::string_view key, float value);
void appendJsonNumberMember(std::string& out, std::string_view key, double value);

// One "key": number member of a list; a float keeps its own shortest text.
struct JsonNumber {
    JsonNumber(std::string_view name, float number) : key(name), value(number), single(true) {}
    JsonNumber(std::string_view name, double number) : key(name), value(number), single(false) {}
    std::string_view key;
    double value;
    bool single;  // value holds a float
};

// Appends the members separated by commas: "a":1,"b":2.5.
void appendJsonNumberMembers(std::string& out, std::initializer_list<JsonNumber> members);

// Appends "key": and the value's shortest text, or null when there is none.
void appendJsonOptionalMember(std::string& out, std::string_view key, std::optional<double> value);

}  // namespace olitra::exporter
