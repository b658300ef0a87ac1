// Text between the program's CP437 and a terminal's UTF-8.
#include "terminal/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace olitra {
namespace {

// One conversion to check: utf8 goes in, cp437 is the exact result expected, and name goes into
// the failure message, since the loop runs all cases in one test.
struct LineCase {
    const char* name;
    std::string utf8;
    std::string cp437;
};

TEST(TerminalText, TypedUtf8LineBecomesCp437CharacterByCharacter) {
    const LineCase cases[] = {
        {"ascii unchanged, controls too", "Motor oil SAE 30\t,", "Motor oil SAE 30\t,"},
        {"umlauts", "Motor\xc3\xb6l \xc3\x96l", "Motor\x94l \x99l"},
        {"box drawing and greek", "\xe2\x95\x94\xe2\x95\x90\xce\xb1\xc2\xb0", "\xc9\xcd\xe0\xf8"},
        {"house glyph is 7F", "\xe2\x8c\x82", "\x7f"},
        {"not in CP437", "\xe2\x82\xac 5 \xf0\x9f\x99\x82", "? 5 ?"},
        {"stray and invalid bytes, one each",
         "a\x80\xff"
         "b",
         "a??b"},
        {"cut-off sequence, then ascii",
         "\xc3"
         "a",
         "?a"},
        {"cut off at the end", "x\xe2\x95", "x??"},
        {"overlong form", "\xc0\xaf", "??"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"empty", "", ""},
    };
    for (const LineCase& c : cases) {
        // Old content shows that the conversion replaces its output; the empty case would fail if
        // it appended.
        std::string cp437 = "stale";
        convertUtf8ToCp437(c.utf8, cp437);
        EXPECT_EQ(cp437, c.cp437) << c.name;
    }
}

TEST(TerminalText, Cp437GoesToTheTerminalAsUtf8) {
    std::string out;
    // Byte 7F must come out as the house glyph, while the escape sequence passes through
    // unchanged.
    appendCp437AsUtf8(out, "\xc9\xcd\xbb A\x7f\x94\x1b[H");
    EXPECT_EQ(out, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 A\xe2\x8c\x82\xc3\xb6\x1b[H");
    // Every CP437 byte survives the way there and back.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        std::string utf8;
        appendCp437AsUtf8(utf8, std::string(1, static_cast<char>(byte)));
        std::string back;
        convertUtf8ToCp437(utf8, back);
        EXPECT_EQ(back, std::string(1, static_cast<char>(byte))) << "byte " << byte;
    }
}

}  // namespace
}  // namespace olitra
