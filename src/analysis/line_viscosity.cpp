#include "analysis/line_viscosity.h"

#include <cmath>

#include "analysis/shortest_text.h"
#include "model/checked_math.h"
#include "model/property_table.h"

namespace olitra {

namespace {

bool withinRange(double value) {
    return std::fabs(value) <= kLargestRowValue;  // false for a NaN
}

// The Saybolt column's magnitude: (x nu + 1) / P(nu) + c0 nu.
double sayboltEstimate(double tempF, double nu, const LubricantCoefficients& c) {
    const double c0 = (tempF - 100) * 0.00028273 + 4.6324;
    const double x = (tempF - 100) * (c.susNumCoef210 / 110.0);
    const double denominator =
        nu * nu * nu * 2.74e-6 + nu * nu * 0.00028 + 0.000938 * nu + 0.039911;
    return (x * nu + 1) / denominator + c0 * nu;
}

}  // namespace

bool rowIsInRange(const LubricantInput& oil, const LubricantCoefficients& c, float tempF) {
    // The absolute temperature exactly as the row forms it: its sign decides the power.
    if (!std::isfinite(tempF) || !(Wide{tempF} + 459.69f > 0)) return false;
    const double t = tempF;
    const double p = std::pow(t + 459.69, double{c.waltherSlope});
    const double nu = std::pow(10.0, p * c.waltherScale) - 0.7;
    // The specific gravity divides by 1 + e: keep well away from a zero the model would meet.
    const double e = (t - 60) * c.expansionCoef;
    if (!(std::fabs(1 + e) >= 1e-6)) return false;
    const double sg = ((1 / (1 + e) - e) + 1) * c.specGravity60 * 0.5;
    const double density = sg * 8.345;
    const double specHeat = (t * 0.000566 + c.specHeatBase) * c.specHeatFactor;
    const double thermCond = c.thermCondBase - t * (0.1 * oil.apiGravity + 20) * 2.3148e-11;
    for (const double column : {t, p, nu, sg, sg * nu, sayboltEstimate(t, nu, c), density, specHeat,
                                density * specHeat, thermCond}) {
        if (!withinRange(column)) return false;
    }
    return true;
}

LineViscosity lineViscosityAt(const LubricantInput& oil, const LubricantCoefficients& c,
                              float tempF) {
    LineViscosity result;
    if (!std::isfinite(tempF)) {
        result.reason = "the temperature is not a finite number";
        return result;
    }
    if (!(Wide{tempF} + 459.69f > 0)) {
        result.reason = shortestText(tempF) + " F is not above absolute zero (-459.69 F)";
        return result;
    }
    if (!rowIsInRange(oil, c, tempF)) {
        result.reason = "at " + shortestText(tempF) +
                        " F the oil's row is beyond the range "
                        "the model can tabulate";
        return result;
    }
    // Row 1 of a table that starts at tempF: its temperature is tempF exactly.
    LubricantInput at = oil;
    at.startTemp = tempF;
    at.tempStep = 0.0f;
    result.cSt = computePropertyRow(1, at, c).row.viscCst;
    return result;
}

}  // namespace olitra
