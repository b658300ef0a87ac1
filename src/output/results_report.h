// The results of one lubricant: a reduced report on the screen (the input echo and the
// first five rows of each page) and two full pages of 66 lines each in the report file.
#pragma once

#include "model/coefficients.h"
#include "model/lubricant_input.h"
#include "model/property_table.h"
#include "output/destinations.h"

namespace olitra {

// Places the screen's cursor (row and column from 0) before page 2 is shown.
using CursorPlacement = void (*)(int row, int column);

// A report on the screen and in the file, or (console null) in the file alone.
struct ResultsReport {
    ConsoleDestination* console;
    FileDestination& file;
    CursorPlacement placeCursor = nullptr;
    int groupCounter = 0;    // rows written to the file since the last separator line
    ByteBuffer sharedRow{};  // the text of a row that goes to both, built once
};

// Banner, input echoes and page-1 headings, on the screen and in the file.
void beginPageOne(ResultsReport& report, const LubricantInput& input,
                  const LubricantCoefficients& coefficients);

// Counts row i before it is computed; the file gets a separator line before rows 5, 10, 15.
void startPageOneRow(ResultsReport& report, int i);

// Row i of page 1, just computed: to the screen for rows 1 to 5, always to the file.
void writePageOneRow(ResultsReport& report, const PropertyTable& table, int i);

// The page-1 footer in the file.
void endPageOne(ResultsReport& report);

// Page 2 from the stored rows, over the lower part of the screen from row 13.
void writePageTwo(ResultsReport& report, const LubricantInput& input,
                  const LubricantCoefficients& coefficients, const PropertyTable& table);

}  // namespace olitra
