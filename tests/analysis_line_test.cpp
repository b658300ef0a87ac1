#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "analysis/line_viscosity.h"
#include "analysis/temperature_for_viscosity.h"
#include "float_bits.h"
#include "model/property_table.h"
#include "worked_example_oil.h"

namespace olitra {

namespace {

using worked_example::sameFloat;

// The worked-example oil, a heavy gear oil, a light spindle oil, and an oil whose line rises
// with the temperature.
std::vector<LubricantInput> sampleOils() {
    return {workedExampleOil(), oilWith(25, 220, 104, 19, 212), oilWith(35, 4.5f, 104, 1.6f, 212),
            oilWith(30, 10, 100, 20, 210)};
}

// The model's row at tempF, as lineViscosityAt forms it.
float modelViscosityAt(const LubricantInput& oil, const LubricantCoefficients& c, float tempF) {
    LubricantInput at = oil;
    at.startTemp = tempF;
    at.tempStep = 0;
    return computePropertyRow(1, at, c).row.viscCst;
}

TEST(LineViscosityTest, IsTheModelRowAtThatTemperature) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    struct {
        float tempF;
        const char* viscCst;
    } const rows[] = {{100, "32.000042"}, {210, "5.400003"}, {280, "2.8138158"}};
    for (const auto& r : rows) {
        const LineViscosity v = lineViscosityAt(oil, c, r.tempF);
        ASSERT_TRUE(v.cSt.has_value()) << v.reason;
        EXPECT_TRUE(sameFloat(*v.cSt, r.viscCst)) << r.tempF;
    }
}

// The model ends the program past these temperatures; the analysis says why instead. At
// -225 F the worked-example row is still finite (about 2.9e36 cSt), at -230 F it overflows.
TEST(LineViscosityTest, OutsideTheModelsRangeIsAReasonNotAnEnd) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    const LineViscosity cold = lineViscosityAt(oil, c, -225);
    ASSERT_TRUE(cold.cSt.has_value()) << cold.reason;
    EXPECT_EQ(*cold.cSt, modelViscosityAt(oil, c, -225));
    EXPECT_GT(*cold.cSt, 1e36f);
    struct {
        float tempF;
        const char* reason;
    } const cases[] = {
        {-230, "beyond the range"},
        {-459.69f, "not above absolute zero"},
        {-500, "not above absolute zero"},
        {std::numeric_limits<float>::max(), "beyond the range"},
        {std::numeric_limits<float>::quiet_NaN(), "not a finite number"},
    };
    for (const auto& k : cases) {
        const LineViscosity v = lineViscosityAt(oil, c, k.tempF);
        EXPECT_FALSE(v.cSt.has_value()) << k.tempF;
        EXPECT_NE(v.reason.find(k.reason), std::string::npos) << v.reason;
    }
}

double ulpsBetween(float a, float b) {
    return std::fabs(static_cast<double>(std::bit_cast<std::int32_t>(a)) -
                     std::bit_cast<std::int32_t>(b));
}

double halfUlp(float x) {
    return (std::nextafter(std::fabs(x), std::numeric_limits<float>::infinity()) - std::fabs(x)) /
           2.0;
}

// How far the row at the found temperature may stray from the target, in ulps of the
// target. Three float roundings lie between them, each of at most half an ulp: the
// temperature (a relative error of halfUlp(T) / (T + 459.69) in the absolute temperature,
// which the power turns into |B| times that in p), p itself and z. Each is a relative error
// in z = log10(nu + 0.7), and 10^z - 0.7 turns a relative error e of z into ln(10) z e
// (nu + 0.7) / nu of nu. The row's last rounding adds half an ulp; one more ulp is margin
// for the wide steps. At 30 cSt that is about 6 ulps; it grows with log10(nu + 0.7), to
// about 20 at 1e5 cSt, and with |B| where the temperature's ulp is large beside T + 459.69.
double ulpBudget(double target, float tempF, float slope) {
    const double u = std::ldexp(1.0, -24);
    const double temperature = std::fabs(slope) * halfUlp(tempF) / (double{tempF} + 459.69);
    const double z = std::log10(target + 0.7);
    const double relative = std::log(10.0) * z * (2 * u + temperature) * (target + 0.7) / target;
    const float v = static_cast<float>(target);
    return relative * target / (2 * halfUlp(v)) + 1.5;
}

// The temperature found, stored as the float the model tabulates at, gives the target back
// within that budget.
TEST(TemperatureForViscosityTest, FedBackThroughTheModelGivesTheTarget) {
    double worst = 0;
    for (const LubricantInput& oil : sampleOils()) {
        const LubricantCoefficients c = computeCoefficients(oil);
        for (double target = 0.35; target < 1e5; target *= 1.37) {
            const TemperatureForViscosity t = temperatureForViscosity(oil, c, target);
            ASSERT_TRUE(t.tempF.has_value()) << t.reason;
            const float tempF = static_cast<float>(*t.tempF);
            const float back = modelViscosityAt(oil, c, tempF);
            const double ulps = ulpsBetween(back, static_cast<float>(target));
            EXPECT_LE(ulps, ulpBudget(target, tempF, c.waltherSlope))
                << oil.visc1 << " cSt oil, target " << target << " at " << *t.tempF << " F gives "
                << back;
            worst = std::max(worst, ulps);
        }
    }
    RecordProperty("worst_ulps", static_cast<int>(worst));
}

TEST(TemperatureForViscosityTest, TheWorkedExampleOilReachesItsOwnPoints) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    EXPECT_NEAR(*temperatureForViscosity(oil, c, 32).tempF, 100, 1e-3);
    EXPECT_NEAR(*temperatureForViscosity(oil, c, 5.4).tempF, 210, 1e-3);
}

TEST(TemperatureForViscosityTest, TargetsTheLineNeverReachesAreReasons) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    struct {
        double target;
        const char* reason;
    } const cases[] = {
        {0.3, "more than 0.3 cSt at every temperature"},
        {0.1, "more than 0.3 cSt at every temperature"},
        {-2, "more than 0.3 cSt at every temperature"},
        {std::numeric_limits<double>::quiet_NaN(), "not a number"},
        {std::numeric_limits<double>::infinity(), "not a number"},
        // Reached on the line just above absolute zero, where the row overflows.
        {1e38, "out of range"},
    };
    for (const auto& k : cases) {
        const TemperatureForViscosity t = temperatureForViscosity(oil, c, k.target);
        EXPECT_FALSE(t.tempF.has_value()) << k.target;
        EXPECT_NE(t.reason.find(k.reason), std::string::npos) << t.reason;
    }
    const LubricantInput flat = oilWith(30, 20, 100, 20, 210);
    const TemperatureForViscosity t = temperatureForViscosity(flat, computeCoefficients(flat), 20);
    EXPECT_FALSE(t.tempF.has_value());
    EXPECT_NE(t.reason.find("flat"), std::string::npos) << t.reason;
}

}  // namespace

}  // namespace olitra
