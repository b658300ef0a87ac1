// Blends of two of the model's oils: each oil's viscosity at a temperature is its own row's
// viscosity there (as its table shows it), blended by the Refutas method.
#pragma once

#include "analysis/refutas_blend.h"
#include "model/coefficients.h"
#include "model/lubricant_input.h"

namespace olitra {

struct BlendOil {
    LubricantInput input;
    LubricantCoefficients coefficients;  // computeCoefficients(input)
};

// Computes the coefficients; does not return for an oil the model cannot take.
BlendOil blendOil(const LubricantInput& input);

// The blend of fraction1 (mass) of first with the rest of second, at tempF.
BlendViscosity blendViscosityAt(const BlendOil& first, const BlendOil& second, double fraction1,
                                float tempF);

// The mass fraction of first that gives targetCst at tempF.
BlendFraction fractionForViscosityAt(const BlendOil& first, const BlendOil& second,
                                     double targetCst, float tempF);

// The blend's API gravity at 60 F from the oils' specific gravities at 60 F by additive
// volumes; fraction 0 and 1 give the oils' own API gravities back.
double blendApiGravity(const BlendOil& first, const BlendOil& second, double fraction1);

}  // namespace olitra
