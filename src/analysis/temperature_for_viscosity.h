// The temperature at which an oil's viscosity-temperature line gives a target viscosity:
// log10(log10(V + 0.7)) = A + B log10(T + 459.69) solved for T in closed form, in double
// precision from the model's own floats B (waltherSlope) and 10^A (waltherScale).
#pragma once

#include <optional>
#include <string>

#include "model/coefficients.h"
#include "model/lubricant_input.h"

namespace olitra {

struct TemperatureForViscosity {
    std::optional<double> tempF;  // deg F
    std::string reason;           // why the line gives the target nowhere the model tabulates
};

// Found only where the model's row is in range (rowIsInRange at the temperature as a float),
// so that the temperature can be tabulated and its row gives the target back.
TemperatureForViscosity temperatureForViscosity(const LubricantInput& oil,
                                                const LubricantCoefficients& coefficients,
                                                double targetCst);

}  // namespace olitra
