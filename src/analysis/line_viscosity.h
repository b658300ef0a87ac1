// The kinematic viscosity of an oil at any temperature, as its property table shows it: the
// model's own row at that temperature. The model ends the program on an invalid operation,
// so a temperature is first checked to lie in the range where the row is finite.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include "model/coefficients.h"
#include "model/lubricant_input.h"

namespace olitra {

// The largest value the analysis lets a row column reach: an eighth of the float range, about
// 4.3e37. The estimate below differs from the model's rounded steps by far less than 1e-4
// (relative), so a factor of 8 of headroom keeps the model clear of an overflow while the
// range stays all but the model's own.
inline constexpr double kLargestRowValue = std::numeric_limits<float>::max() / 8;

// Whether the model's row at tempF is finite with every column within kLargestRowValue:
// a temperature above absolute zero, and a double-precision estimate of each column.
bool rowIsInRange(const LubricantInput& oil, const LubricantCoefficients& coefficients,
                  float tempF);

struct LineViscosity {
    std::optional<float> cSt;  // the row's viscCst, bit for bit
    std::string reason;        // why there is none
};

// The row's kinematic viscosity at tempF, or the reason why the model cannot tabulate there.
// coefficients are computeCoefficients(oil).
LineViscosity lineViscosityAt(const LubricantInput& oil, const LubricantCoefficients& coefficients,
                              float tempF);

}  // namespace olitra
