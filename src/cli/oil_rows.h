// The model's rows of one oil as the row options ask for them, computed one at a time:
// shared by every command that tabulates or draws rows, so that they all give the same
// floats and say a failing row in the same words.
#pragma once

#include <string>

#include "cli/oil.h"
#include "cli/row_options.h"
#include "model/checked_math.h"
#include "model/coefficients.h"
#include "model/lubricant_input.h"
#include "model/property_table.h"

namespace olitra::cli {

// The oil's input with the start and step of its rows (zero for explicit temperatures).
LubricantInput inputForRows(const CheckedOil& oil, const OilRows& rows);

// Row i (from 1) of the oil; throws MathFailureReport where the model fails.
PropertyRow computeOilRow(int i, const LubricantInput& input,
                          const LubricantCoefficients& coefficients, const OilRows& rows);

// Where and why the rows stop at row i: "at -240 F: a value beyond ...".
std::string rowStopInWords(int i, const OilRows& rows, const MathFailureReport& report, bool si);

// What became of the rows before row i: "the 3 rows before it are " + done.
std::string rowsBeforeInWords(int i, std::string_view done);

}  // namespace olitra::cli
