// The kinematic viscosity of an oil at any temperature, as its property table shows it: the
// model's own row at that temperature, where the model can compute one.
#pragma once

#include <optional>
#include <string>

#include "model/coefficients.h"
#include "model/lubricant_input.h"
#include "model/property_table.h"

namespace olitra {

// The model's row at tempF (row 1 of a table that starts there), or nothing where the model
// cannot compute it: a math failure of any of its steps, exactly as the table would meet it.
std::optional<PropertyRow> modelRowAt(const LubricantInput& oil,
                                      const LubricantCoefficients& coefficients, float tempF);

// Whether the model can tabulate the oil's row at tempF.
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
