#include "terminal/terminal_text.h"

#include "terminal/cp437.h"

namespace olitra {
namespace {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The code point of a well-formed sequence, or -1: overlong forms, surrogates and values
// beyond U+10FFFF are not characters.
long codePointOf(std::string_view utf8) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const std::size_t length = utf8.size();
    long cp = static_cast<unsigned char>(utf8[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(utf8[i])) return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

}  // namespace

void appendCp437AsUtf8(std::string& out, std::string_view cp437) {
    for (char c : cp437) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x7F) {
            out += c;
        } else if (byte == 0x7F) {
            appendUtf8(out, kCp437House);
        } else {
            appendUtf8(out, kCp437High[byte - 0x80]);
        }
    }
}

std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char cp437FromUtf8Character(std::string_view utf8) {
    if (utf8.empty() || utf8.size() != utf8SequenceLength(static_cast<unsigned char>(utf8[0]))) {
        return kNoCp437Character;
    }
    long cp = codePointOf(utf8);
    int byte = cp < 0 ? -1 : cp437FromCodePoint(static_cast<char32_t>(cp));
    return byte < 0 ? kNoCp437Character : static_cast<char>(byte);
}

void convertUtf8ToCp437(std::string_view utf8, std::string& cp437) {
    cp437.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (length == 0 || i + length > utf8.size() || codePointOf(utf8.substr(i, length)) < 0) {
            cp437 += kNoCp437Character;
            ++i;
            continue;
        }
        cp437 += cp437FromUtf8Character(utf8.substr(i, length));
        i += length;
    }
}

}  // namespace olitra
