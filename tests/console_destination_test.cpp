// The console's line advances and its two flags, byte for byte.
#include <gtest/gtest.h>

#include <array>

#include "console_capture.h"
#include "output/destinations.h"
#include "output/keyboard_input.h"
#include "terminal/cp437.h"

namespace olitra {
namespace {

using testing::ConsoleCapture;

constexpr LayoutItem kNineBlanksAb[] = {skip(9), lit("ab")};
constexpr RecordLayout NineBlanksAb = layoutOf<kNineBlanksAb>(1);
constexpr LayoutItem kEmptyThenAb[] = {endRecord(), skip(9), lit("ab")};
constexpr RecordLayout EmptyThenAb = layoutOf<kEmptyThenAb>(2);
constexpr LayoutItem kOneBlank[] = {skip(1)};
constexpr RecordLayout OneBlank = layoutOf<kOneBlank>(3);
constexpr LayoutItem kTextHeld[] = {fieldA(), holdCursor()};
constexpr RecordLayout TextHeld = layoutOf<kTextHeld>(4);
constexpr LayoutItem kText[] = {fieldA()};
constexpr RecordLayout Text = layoutOf<kText>(5);

TEST(ConsoleDestination, FirstRecordAtStartStaysAtTheCursorWithItsControlHidden) {
    ConsoleCapture capture;
    writeRecords(theConsole(), NineBlanksAb);
    EXPECT_EQ(capture.output(), "        ab");
    writeRecords(theConsole(), NineBlanksAb);
    EXPECT_EQ(capture.output(), "        ab\r\n        ab");
    EXPECT_TRUE(consoleLineOpen());
}

TEST(ConsoleDestination, RecordEndWithLineOpenGivesAnEmptyLineFirst) {
    ConsoleCapture capture;
    writeRecords(theConsole(), NineBlanksAb);
    writeRecords(theConsole(), EmptyThenAb);
    EXPECT_EQ(capture.output(), "        ab\r\n\r\n        ab");
}

TEST(ConsoleDestination, OneSkipAloneEndsAnOpenLineAndShowsNothingOtherwise) {
    ConsoleCapture capture;
    writeRecords(theConsole(), OneBlank);
    EXPECT_EQ(capture.output(), "");
    writeRecords(theConsole(), OneBlank);
    EXPECT_EQ(capture.output(), "\r\n");
}

TEST(ConsoleDestination, AdvanceControlsOfTheFirstCharacter) {
    struct Case {
        std::string_view record;
        bool lineOpen;
        std::string_view bytes;
    };
    const Case cases[] = {
        {" x", false, "x"},
        {" x", true, "\r\nx"},
        {"ax", false, "x"},
        {"ax", true, "\r\nx"},
        {"0x", false, "\r\nx"},
        {"0x", true, "\r\n\r\nx"},
        {"1x", false, "\r\n\f\b \rx"},
        {"1x", true, "\r\n\f\b \rx"},
        {"+x", false, "\rx"},
        {"+x", true, "\rx"},
        {"", true, "\r\n"},
    };
    for (const Case& c : cases) {
        ConsoleCapture capture;
        theConsole().lineOpen = c.lineOpen;
        writeRecords(theConsole(), Text, {c.record});
        EXPECT_EQ(capture.output(), c.bytes) << "record \"" << c.record << "\"";
    }
}

TEST(ConsoleDestination, HeldCursorShowsTheNextRecordWholeThenAdvancesAgain) {
    ConsoleCapture capture;
    writeRecords(theConsole(), TextHeld, {" prompt "});
    EXPECT_TRUE(theConsole().holdCursor);
    writeRecords(theConsole(), Text, {"  X"});
    EXPECT_FALSE(theConsole().holdCursor);
    writeRecords(theConsole(), Text, {" Y"});
    EXPECT_EQ(capture.output(), "prompt   X\r\nY");
}

TEST(ConsoleDestination, PromptThenInputWritesNothingBeforeTheReadAndNoLineEndAfter) {
    ConsoleCapture capture("yes\n");
    writeRecords(theConsole(), TextHeld, {" -----  DONE ? ----- (Y .or. N) ---> "});
    std::array<char, 1> answer{};
    readTextField(answer, 1, 6);
    EXPECT_EQ(answer[0], 'y');
    EXPECT_FALSE(consoleLineOpen());
    EXPECT_FALSE(theConsole().holdCursor);
    writeRecords(theConsole(), NineBlanksAb);
    EXPECT_EQ(capture.output(),
              "-----  DONE ? ----- (Y .or. N) ---> "
              "        ab");
}

TEST(ConsoleDestination, InputStatementEndsAnOpenLineThatDoesNotHoldTheCursor) {
    ConsoleCapture capture("\n");
    writeRecords(theConsole(), NineBlanksAb);
    std::array<char, 1> answer{};
    readTextField(answer, 1, 6);
    EXPECT_EQ(answer[0], ' ');
    EXPECT_EQ(capture.output(), "        ab\r\n");
}

TEST(ConsoleDestination, BoxCharactersGoToAPipeAsCp437Bytes) {
    ConsoleCapture capture;
    writeRecords(theConsole(), Text, {" ╔═╗ Öl"_cp437});
    EXPECT_EQ(capture.output(), "\xC9\xCD\xBB \x99l");
}

}  // namespace
}  // namespace olitra
