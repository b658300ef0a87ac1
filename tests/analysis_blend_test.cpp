#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/line_viscosity.h"
#include "analysis/oil_blend.h"
#include "analysis/refutas_blend.h"
#include "worked_example_oil.h"

namespace olitra {

namespace {

// Worked by hand: VBN(10) = 14.534 ln(ln 10.8) + 10.975 = 23.5747, VBN(100) = 33.1962;
// half and half by mass is 28.3854, exp(exp((28.3854 - 10.975) / 14.534)) - 0.8 = 26.672;
// 30 % of the thin oil gives 0.3 x 23.5747 + 0.7 x 33.1962 = 30.3097, or 43.113 cSt.
TEST(RefutasBlendTest, BlendsOnTheBlendingNumbers) {
    EXPECT_NEAR(viscosityBlendingNumber(10), 23.5747, 1e-4);
    EXPECT_NEAR(viscosityBlendingNumber(100), 33.1962, 1e-4);
    EXPECT_NEAR(*blendViscosity(10, 100, 0.5).cSt, 26.6724, 1e-4);
    EXPECT_NEAR(*blendViscosity(10, 100, 0.3).cSt, 43.1130, 1e-4);
}

TEST(RefutasBlendTest, FractionsZeroAndOneGiveTheOilsBackExactly) {
    for (const double v : {0.25, 3.3, 46.0, 1234.5}) {
        EXPECT_EQ(*blendViscosity(v, 68, 1).cSt, v);
        EXPECT_EQ(*blendViscosity(68, v, 0).cSt, v);
    }
    EXPECT_EQ(blendSpecificGravity(0.87616098, 0.9, 1), 0.87616098);
    EXPECT_EQ(blendSpecificGravity(0.9, 0.87616098, 0), 0.87616098);
}

TEST(RefutasBlendTest, TheFractionFoundForATargetGivesTheTarget) {
    struct {
        double visc1, visc2, target;
    } const cases[] = {
        {10, 100, 32},  {100, 10, 32},  {10, 100, 10},    {10, 100, 100},
        {2.2, 680, 46}, {5.4, 32, 5.5}, {5.4, 32, 31.99},
    };
    for (const auto& c : cases) {
        const BlendFraction f = fractionForViscosity(c.visc1, c.visc2, c.target);
        ASSERT_TRUE(f.fraction1.has_value()) << f.reason;
        EXPECT_GE(*f.fraction1, 0);
        EXPECT_LE(*f.fraction1, 1);
        const double back = *blendViscosity(c.visc1, c.visc2, *f.fraction1).cSt;
        EXPECT_NEAR(back, c.target, 1e-12 * c.target) << c.visc1 << " + " << c.visc2;
    }
    EXPECT_EQ(*fractionForViscosity(10, 100, 10).fraction1, 1);
    EXPECT_EQ(*fractionForViscosity(10, 100, 100).fraction1, 0);
}

TEST(RefutasBlendTest, TargetsTheTwoOilsCannotReachAreReasons) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double visc1, visc2, target;
        const char* reason;
    } const cases[] = {
        {10, 100, 9.99, "outside what the two oils reach there (10 cSt to 100 cSt)"},
        {100, 10, 100.01, "outside what the two oils reach"},
        {20, 20, 21, "both oils have 20 cSt there"},
        {10, 100, 0.2, "above 0.2 cSt"},
        {0.1, 100, 50, "above 0.2 cSt"},
        {10, 100, nan, "above 0.2 cSt"},
    };
    for (const auto& c : cases) {
        const BlendFraction f = fractionForViscosity(c.visc1, c.visc2, c.target);
        EXPECT_FALSE(f.fraction1.has_value()) << c.target;
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
    }
    EXPECT_EQ(*fractionForViscosity(20, 20, 20).fraction1, 1);
    for (const double w : {-0.01, 1.01, nan}) {
        EXPECT_FALSE(blendViscosity(10, 100, w).cSt.has_value()) << w;
    }
}

// 1 / (0.5 / 0.8 + 0.5 / 1.0) = 0.888889; 141.5 / 0.888889 - 131.5 = 27.6875.
TEST(RefutasBlendTest, GravitiesBlendByAdditiveVolumes) {
    EXPECT_NEAR(blendSpecificGravity(0.8, 1.0, 0.5), 0.8888889, 1e-7);
    EXPECT_NEAR(apiGravityFromSpecificGravity(blendSpecificGravity(0.8, 1.0, 0.5)), 27.6875, 1e-9);
}

BlendOil gearOil() {
    return blendOil(oilWith(25, 220, 104, 19, 212));
}

// On the model's oils: the ends are each oil as its table shows it, and a fraction found
// for a target at one temperature blends to that target there.
TEST(OilBlendTest, EndsAreTheOilsOwnRowsAndAFoundFractionGivesTheTarget) {
    const BlendOil thin = blendOil(workedExampleOil());
    const BlendOil thick = gearOil();
    for (const float tempF : {-20.0f, 104.0f, 212.0f, 400.0f}) {
        SCOPED_TRACE(tempF);
        const float thinAt = *lineViscosityAt(thin.input, thin.coefficients, tempF).cSt;
        const float thickAt = *lineViscosityAt(thick.input, thick.coefficients, tempF).cSt;
        EXPECT_EQ(*blendViscosityAt(thin, thick, 1, tempF).cSt, thinAt);
        EXPECT_EQ(*blendViscosityAt(thin, thick, 0, tempF).cSt, thickAt);
        const double target = std::sqrt(double{thinAt} * thickAt);
        const BlendFraction f = fractionForViscosityAt(thin, thick, target, tempF);
        ASSERT_TRUE(f.fraction1.has_value()) << f.reason;
        EXPECT_NEAR(*blendViscosityAt(thin, thick, *f.fraction1, tempF).cSt, target,
                    1e-12 * target);
    }
    EXPECT_EQ(blendApiGravity(thin, thick, 1), 30.0);
    EXPECT_EQ(blendApiGravity(thin, thick, 0), 25.0);
    const double half = blendApiGravity(thin, thick, 0.5);
    EXPECT_GT(half, 25.0);
    EXPECT_LT(half, 30.0);
}

TEST(OilBlendTest, ATemperatureOutsideAnOilsRangeNamesTheOil) {
    const BlendFraction f =
        fractionForViscosityAt(blendOil(workedExampleOil()), gearOil(), 50, -500);
    EXPECT_FALSE(f.fraction1.has_value());
    EXPECT_EQ(f.reason.rfind("first oil: ", 0), 0u) << f.reason;
}

}  // namespace

}  // namespace olitra
