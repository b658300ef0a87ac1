#include "analysis/oil_blend.h"

#include <string>

#include "analysis/line_viscosity.h"

namespace olitra {

namespace {

// Both oils' viscosities at tempF, or the reason of the first that has none.
struct PairAt {
    LineViscosity first;
    LineViscosity second;
    bool found() const { return first.cSt && second.cSt; }
    std::string reason() const {
        return !first.cSt ? "first oil: " + first.reason : "second oil: " + second.reason;
    }
};

PairAt viscositiesAt(const BlendOil& first, const BlendOil& second, float tempF) {
    return {lineViscosityAt(first.input, first.coefficients, tempF),
            lineViscosityAt(second.input, second.coefficients, tempF)};
}

}  // namespace

BlendOil blendOil(const LubricantInput& input) {
    return {input, computeCoefficients(input)};
}

BlendViscosity blendViscosityAt(const BlendOil& first, const BlendOil& second, double fraction1,
                                float tempF) {
    const PairAt at = viscositiesAt(first, second, tempF);
    if (!at.found()) return {std::nullopt, at.reason()};
    return blendViscosity(*at.first.cSt, *at.second.cSt, fraction1);
}

BlendFraction fractionForViscosityAt(const BlendOil& first, const BlendOil& second,
                                     double targetCst, float tempF) {
    const PairAt at = viscositiesAt(first, second, tempF);
    if (!at.found()) return {std::nullopt, at.reason()};
    return fractionForViscosity(*at.first.cSt, *at.second.cSt, targetCst);
}

double blendApiGravity(const BlendOil& first, const BlendOil& second, double fraction1) {
    if (fraction1 == 1) return first.input.apiGravity;
    if (fraction1 == 0) return second.input.apiGravity;
    return apiGravityFromSpecificGravity(blendSpecificGravity(
        first.coefficients.specGravity60, second.coefficients.specGravity60, fraction1));
}

}  // namespace olitra
