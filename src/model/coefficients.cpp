#include "model/coefficients.h"

#include <optional>

#include "model/fast_power.h"

namespace olitra {

namespace {

// Position of each step in the failure report: OLITRA(202) is step 2.
constexpr int statementOf(int step) {
    return 200 + step;
}

// The operations of each formula are written in the order they are evaluated: with a
// 64-bit significand the order of additions still decides the last bit of the float.

float absoluteTemperature(float temp, int step) {
    return storeSingle(Wide{temp} + 459.69f, statementOf(step));
}

// log10(cSt + 0.7), kept wide.
Wide innerWaltherLog(float visc) {
    return checkedLog10(Wide{visc} + 0.7f, statementOf(2));
}

// B of the line through (log10 absTemp, log10 L) at both points, formed from the quotient of
// the inner logarithms rather than from the difference of their logarithms.
float waltherSlope(Wide innerLog1, Wide innerLog2, float absTemp1, float absTemp2) {
    constexpr int kAt = statementOf(2);
    const Wide viscTerm = checkedLog10(checkedDivide(innerLog1, innerLog2, kAt), kAt);
    const Wide tempTerm = checkedLog10(checkedDivide(absTemp1, absTemp2, kAt), kAt);
    return storeSingle(checkedDivide(viscTerm, tempTerm, kAt), kAt);
}

float waltherIntercept(Wide innerLog1, float absTemp1, float slope) {
    constexpr int kAt = statementOf(3);
    return storeSingle(checkedLog10(innerLog1, kAt) - checkedLog10(absTemp1, kAt) * slope, kAt);
}

// cSt on the line at an absolute temperature, with scale = 10^A kept wide.
float viscosityOnLine(float absTemp, float slope, Wide scale, int step) {
    const int at = statementOf(step);
    const Wide innerLog = checkedPower(absTemp, slope, at) * scale;
    return storeSingle(checkedPower(10, innerLog, at) - 0.7f, at);
}

float specificGravityAt60(float api) {
    constexpr int kAt = statementOf(9);
    return storeSingle(checkedDivide(141.5f, Wide{api} + 131.5f, kAt), kAt);
}

float expansionCoefficient(float api) {
    const Wide a = api;
    return storeSingle(((0.03738038f * a + 2.07835f) * a + 336.1842f) * 1e-6f, statementOf(10));
}

float boilingTemperature(float api) {
    return storeSingle(1100 - 9 * Wide{api}, statementOf(11));
}

// The cube root of the absolute boiling temperature over the specific gravity.
float watsonFactor(float boilingTemp, float specGravity60) {
    constexpr int kAt = statementOf(12);
    const Wide absBoilingTemp = Wide{boilingTemp} + 459.69f;
    const std::optional<float> settled =
        settledPowerOver(absBoilingTemp, 0.33333334f, specGravity60);
    if (settled) return *settled;
    const Wide cubeRoot = checkedPower(absBoilingTemp, 0.33333334f, kAt);
    return storeSingle(checkedDivide(cubeRoot, specGravity60, kAt), kAt);
}

float specificHeatFactor(float watsonK) {
    return storeSingle(1 - (11.8f - Wide{watsonK}) * 0.0568f, statementOf(13));
}

float specificHeatBase(float api) {
    const Wide a = api;
    return storeSingle((0.002435f - 5.5e-6f * a) * a + 0.3353f, statementOf(14));
}

float thermalConductivityBase(float api) {
    return storeSingle((0.011111f * Wide{api} + 1.4792f) * 1e-6f, statementOf(15));
}

// X such that 4.6635 nu + (1 + X nu) / P(nu) meets sus210 at nu = visc210.
float sayboltNumeratorCoef210(float denom210, float sus210, float visc210) {
    constexpr int kAt = statementOf(17);
    const Wide d = denom210;
    const Wide matching = checkedDivide(d * sus210, visc210, kAt) - d * 4.6635f;
    return storeSingle(matching - checkedDivide(1, visc210, kAt), kAt);
}

}  // namespace

Wide sayboltAt100(float nu) {
    const Wide v = nu;
    const Wide numerator = 0.03264f * v + 1;
    const Wide denominator =
        ((v * v * 0.0002397f + v * v * v * 1.646e-5f) + 0.002627f * v) + 0.039302f;
    // Viscosities on the line are never below 0.3 cSt, where the denominator is at least 0.039.
    return numerator / denominator + 4.6324f * v;
}

Wide sayboltDenominator(float nu) {
    const Wide v = nu;
    return ((v * v * 0.00028f + v * v * v * 2.74e-6f) + v * 0.000938f) + 0.039911f;
}

LubricantCoefficients computeCoefficients(const LubricantInput& input) {
    LubricantCoefficients c;
    c.absTemp1 = absoluteTemperature(input.temp1, 1);
    c.absTemp2 = absoluteTemperature(input.temp2, 1);

    // L1 is kept wide for the intercept of step 3.
    const Wide innerLog1 = innerWaltherLog(input.visc1);
    const Wide innerLog2 = innerWaltherLog(input.visc2);
    c.waltherSlope = waltherSlope(innerLog1, innerLog2, c.absTemp1, c.absTemp2);
    c.waltherIntercept = waltherIntercept(innerLog1, c.absTemp1, c.waltherSlope);

    // W = 10^A is kept wide for the two viscosities; waltherScale is the same power stored.
    const Wide scale = checkedPower(10, c.waltherIntercept, statementOf(4));
    c.visc100 = viscosityOnLine(559.69f, c.waltherSlope, scale, 4);
    c.visc210 = viscosityOnLine(669.69f, c.waltherSlope, scale, 5);

    c.sus100 = storeSingle(sayboltAt100(c.visc100), statementOf(6));
    // The ASTM temperature correction 1 + 0.000061 (210 - 100).
    c.sus210 = storeSingle(sayboltAt100(c.visc210) * 1.00671f, statementOf(7));
    // Step 8 is the same power of the same stored intercept: step 4 would already have
    // failed on it, so only the rounding to single precision is left to check here.
    c.waltherScale = storeSingle(scale, statementOf(8));

    c.specGravity60 = specificGravityAt60(input.apiGravity);
    c.expansionCoef = expansionCoefficient(input.apiGravity);
    c.boilingTemp = boilingTemperature(input.apiGravity);
    c.watsonK = watsonFactor(c.boilingTemp, c.specGravity60);
    c.specHeatFactor = specificHeatFactor(c.watsonK);
    c.specHeatBase = specificHeatBase(input.apiGravity);
    c.thermCondBase = thermalConductivityBase(input.apiGravity);

    c.susDenom210 = storeSingle(sayboltDenominator(c.visc210), statementOf(16));
    c.susNumCoef210 = sayboltNumeratorCoef210(c.susDenom210, c.sus210, c.visc210);
    return c;
}

}  // namespace olitra
