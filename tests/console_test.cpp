// The console primitives' bytes on the screen stream.
#include "control/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console_capture.h"

namespace olitra {
namespace {

// The PC's cursor position is a byte per coordinate: whatever is asked, only the low 8
// bits of the row and of the column reach the display, each shown 1-based.
TEST(SetCursor, KeepsOnlyTheLowEightBitsOfRowAndColumn) {
    struct Case {
        int row, column;
        const char* sequence;
    };
    const Case cases[] = {
        {0, 0, "\x1b[1;1H"},
        {24, 79, "\x1b[25;80H"},
        {255, 255, "\x1b[256;256H"},
        {256, 257, "\x1b[1;2H"},
        {23 + 512, 7, "\x1b[24;8H"},
        {-1, -256, "\x1b[256;1H"},
        {0x12345, 0x7FFFFFFF, "\x1b[70;256H"},
    };
    for (const Case& c : cases) {
        testing::ConsoleCapture capture;
        setCursor(c.row, c.column);
        EXPECT_EQ(capture.output(), c.sequence) << "row " << c.row << ", column " << c.column;
    }
}

}  // namespace
}  // namespace olitra
