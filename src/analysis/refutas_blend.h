// Two-oil blends by the Refutas method: each oil's viscosity at one temperature becomes a
// viscosity blending number, VBN = 14.534 ln(ln(nu + 0.8)) + 10.975, the blend's number is
// the sum of the two weighted by mass fraction, and the blend's viscosity is that number
// turned back, nu = exp(exp((VBN - 10.975) / 14.534)) - 0.8. Specific gravities blend by
// additive volumes, 1 / sg = w1 / sg1 + w2 / sg2.
#pragma once

#include <optional>
#include <string>

namespace olitra {

// Defined for nu above 0.2 cSt, where ln(nu + 0.8) is positive.
double viscosityBlendingNumber(double cSt);
double viscosityFromBlendingNumber(double vbn);

struct BlendViscosity {
    std::optional<double> cSt;
    std::string reason;
};

// The viscosity of fraction1 (mass, 0 to 1) of an oil of visc1 with 1 - fraction1 of one of
// visc2, all at one temperature. Fraction 0 and 1 give visc2 and visc1 back exactly.
BlendViscosity blendViscosity(double visc1, double visc2, double fraction1);

struct BlendFraction {
    std::optional<double> fraction1;  // mass fraction of the first oil, 0 to 1
    std::string reason;
};

// The mass fraction of the first oil at which the blend has targetCst, in closed form on the
// blending numbers: w1 = (VBN(target) - VBN2) / (VBN1 - VBN2). None when the target is not
// between the two viscosities (ends included) or the two are equal and the target is not.
// For two equal oils and that same target every fraction serves: then 1, the first oil.
BlendFraction fractionForViscosity(double visc1, double visc2, double targetCst);

// Additive volumes on the mass fractions; fraction 0 and 1 give the oils back exactly.
double blendSpecificGravity(double sg1, double sg2, double fraction1);

// 141.5 / sg - 131.5.
double apiGravityFromSpecificGravity(double specificGravity);

}  // namespace olitra
