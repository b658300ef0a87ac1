#include "cli/oil_rows.h"

#include "cli/model_failure_text.h"

namespace olitra::cli {
namespace {

// The row temperature the model forms for row i, for the message of a failing row.
float rowTemperature(int i, const OilRows& rows) {
    if (!rows.equallySpaced) return (*rows.at)[static_cast<std::size_t>(i - 1)];
    return static_cast<float>(static_cast<Wide>(i - 1) * rows.step + rows.start);
}

}  // namespace

LubricantInput inputForRows(const CheckedOil& oil, const OilRows& rows) {
    LubricantInput input = oil.input;
    input.startTemp = rows.equallySpaced ? rows.start : 0.0f;
    input.tempStep = rows.equallySpaced ? rows.step : 0.0f;
    return input;
}

PropertyRow computeOilRow(int i, const LubricantInput& input,
                          const LubricantCoefficients& coefficients, const OilRows& rows) {
    if (rows.equallySpaced) return computePropertyRow(i, input, coefficients).row;
    // The model's row at exactly this temperature: the first row of a table starting there.
    LubricantInput rowInput = input;
    rowInput.startTemp = (*rows.at)[static_cast<std::size_t>(i - 1)];
    return computePropertyRow(1, rowInput, coefficients).row;
}

std::string rowStopInWords(int i, const OilRows& rows, const MathFailureReport& report, bool si) {
    return "at " + temperatureInWords(rowTemperature(i, rows), si) + ": " +
           rowFailureInWords(report);
}

std::string rowsBeforeInWords(int i, std::string_view done) {
    const std::string verb(done);
    if (i == 1) return "no row is " + verb;
    if (i == 2) return "the row before it is " + verb;
    return "the " + std::to_string(i - 1) + " rows before it are " + verb;
}

}  // namespace olitra::cli
