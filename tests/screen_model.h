// Test support: an 80 x 25 PC text screen that interprets the program's pipe-mode standard
// output, so that tests can say where a text lands instead of comparing escape bytes.
//
// Understood: ESC "[...m" (attributes, no visible effect), ESC "[2J" (clear to blanks),
// ESC "[r;cH" (cursor to 1-based row r, column c; missing numbers count as 1), CR, LF
// (down one row; on the bottom row the screen scrolls up one row), FF (no effect on the
// PC screen), BS (left one column, not past column 0). Every other byte is a glyph written
// at the cursor, which then moves right; a glyph written at column 80 first wraps to the
// start of the next row, as the PC's teletype output does.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace olitra::testing {

struct ScreenModel {
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    struct Position {
        int row = 0;
        int column = 0;
        bool operator==(const Position&) const = default;
    };

    ScreenModel();

    // Interprets bytes; an escape sequence may be split across calls.
    void feed(std::string_view bytes);

    // Row r (0-24) as 80 CP437 bytes.
    std::string row(int r) const;
    Position cursor() const { return cursor_; }

    // The first and last non-blank column of row r, or {-1, -1} for a blank row.
    struct Span {
        int first = -1;
        int last = -1;
        bool operator==(const Span&) const = default;
    };
    Span extent(int r) const;

    // The row r from column c on, with trailing blanks removed.
    std::string text(int r, int c = 0) const;

  private:
    void clear();
    void put(char glyph);
    void lineFeed();
    void escape(std::string_view sequence);

    std::array<std::string, kRows> cells_;
    Position cursor_;
    std::string pendingEscape_;  // an escape sequence not yet complete
};

}  // namespace olitra::testing
