#include "export/float_text.h"

#include <charconv>

namespace olitra::exporter {

void appendShortest(std::string& out, float value) {
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendShortest(std::string& out, double value) {
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void appendSignificant(std::string& out, double value, int digits) {
    char text[48];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    out.append(text, result.ptr);
}

void appendSignificant(std::string& out, float value, int digits) {
    char text[48];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    out.append(text, result.ptr);
}

}  // namespace olitra::exporter
