// The double-precision way to the floats of the model's powers against the plain extended
// power, bit for bit, over millions of operands from the whole range the model meets, and
// the operands it must leave to the extended power.
#include "model/fast_power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "model/coefficients.h"
#include "sanitizer_scale.h"
#include "worked_example_oil.h"

namespace olitra {
namespace {

// A twentieth of the operands in the sanitizer build.
constexpr int kScale = kSanitizerScale;

std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// The steps as the checked way writes them, without the checks: one extended expression,
// rounded to a float once.
float plainPower(Wide base, Wide exponent) {
    return static_cast<float>(::powl(base, exponent));
}
float plainPowerLess(Wide base, Wide exponent, float subtrahend) {
    return static_cast<float>(::powl(base, exponent) - subtrahend);
}
float plainPowerOver(Wide base, Wide exponent, float divisor) {
    return static_cast<float>(::powl(base, exponent) / divisor);
}

// How many operands the double way settled; every settled float is compared on its bits.
struct Tally {
    long settled = 0;
    long left = 0;
};

void expectSame(std::optional<float> settled, float plain, Tally& tally, Wide base, Wide exponent) {
    if (!settled) {
        ++tally.left;
        return;
    }
    ++tally.settled;
    ASSERT_EQ(bitsOf(*settled), bitsOf(plain))
        << std::hexfloat << "base " << base << ", exponent " << exponent << ": settled " << *settled
        << ", extended " << plain;
}

// Near a float boundary the double way must give up; elsewhere it must nearly always
// settle, or it buys nothing. One in 30,000 is the expected share left to the extended way.
void expectMostlySettled(const Tally& tally) {
    EXPECT_GT(tally.settled, 0);
    EXPECT_LT(tally.left * 2000, tally.settled) << tally.left << " of " << tally.settled;
}

double unit(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1p-53;
}

float between(std::mt19937_64& random, double low, double high) {
    return static_cast<float>(low + (high - low) * unit(random));
}

// Slopes and scales of real oils: 2 to 2,000 cSt at 100 F, thinning 2.5 to 15 times by
// 210 F but to no less than 1.2 cSt, API gravity 10 to 45.
struct Line {
    float slope;
    float scale;
};

std::vector<Line> realOilLines(std::mt19937_64& random, int count) {
    std::vector<Line> lines;
    LubricantInput oil = workedExampleOil();
    for (int i = 0; i < count; ++i) {
        oil.apiGravity = between(random, 10, 45);
        oil.visc1 = static_cast<float>(std::exp(between(random, std::log(2.0), std::log(2000.0))));
        oil.visc2 = std::max(oil.visc1 / between(random, 2.5, 15), 1.2f);
        const LubricantCoefficients c = computeCoefficients(oil);
        lines.push_back({c.waltherSlope, c.waltherScale});
    }
    return lines;
}

// Slopes no oil gives but the model accepts: steep, rising, flat and whole.
std::vector<float> extremeSlopes(std::mt19937_64& random, int count) {
    std::vector<float> slopes = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, -3.0f, -4.0f, 0.5f};
    while (static_cast<int>(slopes.size()) < count) slopes.push_back(between(random, -60, 60));
    return slopes;
}

// Row temperatures from just above absolute zero to beyond 10^4 F, plus the ones a table
// of whole degrees meets.
std::vector<float> rowTemperatures(std::mt19937_64& random, int count) {
    std::vector<float> temps;
    for (int t = -450; t <= 1000; t += 10) temps.push_back(static_cast<float>(t));
    while (static_cast<int>(temps.size()) < count) {
        const double r = unit(random);
        temps.push_back(r < 0.2   ? between(random, -459.68, -400)
                        : r < 0.9 ? between(random, -400, 1000)
                                  : between(random, 1000, 30000));
    }
    return temps;
}

TEST(FastPowerTest, RowPowerOfTheAbsoluteTemperatureMatchesTheExtendedPower) {
    std::mt19937_64 random(4159);
    const std::vector<float> temps = rowTemperatures(random, 2000 / kScale);
    auto sweep = [&temps](const std::vector<float>& slopes, Tally& tally) {
        for (float slope : slopes) {
            for (float temp : temps) {
                const Wide base = Wide{temp} + 459.69f;
                expectSame(settledPower(base, slope), plainPower(base, slope), tally, base, slope);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    };
    std::vector<float> realSlopes;
    for (const Line& line : realOilLines(random, 1000)) realSlopes.push_back(line.slope);
    Tally real;
    sweep(realSlopes, real);
    expectMostlySettled(real);
    // Steep slopes take many powers beyond a float, which only the checked way reports.
    Tally extreme;
    sweep(extremeSlopes(random, 1000), extreme);
    EXPECT_GT(extreme.settled, extreme.left);
    EXPECT_GT(extreme.left, 0);
}

// z = log10(cSt + 0.7) over every float magnitude from 2^-30 up to the largest z whose
// viscosity fits a float, of either sign, taken at even steps through the bit patterns.
TEST(FastPowerTest, RowKinematicViscosityMatchesTheExtendedPowerForEveryZ) {
    Tally tally;
    auto check = [&tally](float z) {
        expectSame(settledPowerLess(10, z, 0.7f), plainPowerLess(10, z, 0.7f), tally, 10, z);
    };
    const std::uint32_t first = bitsOf(0x1p-30f);
    const std::uint32_t last = bitsOf(38.5f);
    const std::uint32_t stride = 150 * kScale;
    for (std::uint32_t bits = first; bits < last; bits += stride) {
        check(std::bit_cast<float>(bits));
        check(-std::bit_cast<float>(bits + 37));
        if (testing::Test::HasFatalFailure()) return;
    }
    expectMostlySettled(tally);
    // From z = 38.532 on the viscosity overflows a float, and from about 4932 on the power
    // overflows even the extended range: both are the checked way's to report.
    for (float z = 38.54f; z < 6000; z *= 1.0001f) {
        ASSERT_FALSE(settledPowerLess(10, z, 0.7f).has_value()) << z;
    }
}

// The z of real oils' rows at every row temperature, the overflowing cold ones included.
TEST(FastPowerTest, RowKinematicViscosityOfRealOilsMatchesTheExtendedPower) {
    std::mt19937_64 random(27);
    const std::vector<float> temps = rowTemperatures(random, 1000);
    Tally tally;
    for (const Line& line : realOilLines(random, 1000 / kScale)) {
        for (float temp : temps) {
            const float p = plainPower(Wide{temp} + 459.69f, line.slope);
            const auto z = static_cast<float>(Wide{p} * line.scale);
            expectSame(settledPowerLess(10, z, 0.7f), plainPowerLess(10, z, 0.7f), tally, 10, z);
        }
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(tally.settled, tally.left);
}

// Where 10^z is close to 0.7 the difference cancels nearly every digit of the power: every
// float z around log10(0.7), and the kinematic viscosity near zero, is checked.
TEST(FastPowerTest, ViscosityNearZeroCancellingThePower) {
    const float middle = static_cast<float>(std::log10(0.7L));
    const std::uint32_t centre = bitsOf(-middle);  // middle is negative
    Tally tally;
    for (std::uint32_t bits = centre - 1000000 / kScale; bits < centre + 1000000 / kScale; ++bits) {
        const float z = -std::bit_cast<float>(bits);
        expectSame(settledPowerLess(10, z, 0.7f), plainPowerLess(10, z, 0.7f), tally, 10, z);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(tally.settled, 0);
    EXPECT_GT(tally.left, 0);  // right at 0.7 the difference is too small to settle
}

// The cube root of the absolute boiling temperature over the specific gravity, for every
// API gravity the model gets through (from -131.5 to 173) and for independent pairs.
TEST(FastPowerTest, WatsonFactorMatchesTheExtendedPower) {
    std::mt19937_64 random(1303);
    Tally tally;
    auto check = [&tally](float boilingTemp, float specGravity60) {
        const Wide base = Wide{boilingTemp} + 459.69f;
        expectSame(settledPowerOver(base, 0.33333334f, specGravity60),
                   plainPowerOver(base, 0.33333334f, specGravity60), tally, base, specGravity60);
    };
    for (int i = 0; i < 1000000 / kScale; ++i) {
        const float api = between(random, -131.4, 173.2);
        const auto boilingTemp = static_cast<float>(1100 - 9 * Wide{api});
        const auto specGravity60 = static_cast<float>(141.5f / (Wide{api} + 131.5f));
        check(boilingTemp, specGravity60);
        check(between(random, -459, 3000), between(random, -2, 1000));
        if (testing::Test::HasFatalFailure()) return;
    }
    expectMostlySettled(tally);
}

// A base whose power lies on the midpoint m between a float and the next one, to within
// the base's own rounding to double; all three step forms must give up there.
TEST(FastPowerTest, PowersAtAFloatRoundingBoundaryAreLeftToTheExtendedPower) {
    std::mt19937_64 random(88);
    const float exponents[] = {-3.6602662f, -2.5f, 0.33333334f, 1.5f, -41.25f, 7.0f};
    for (int i = 0; i < 20000 / kScale; ++i) {
        const auto f = static_cast<float>(std::exp(between(random, -69, 69)));  // 1e-30 to 1e30
        const Wide midpoint = (Wide{f} + std::nextafter(f, INFINITY)) / 2;
        for (float exponent : exponents) {
            const double base = static_cast<double>(::powl(midpoint, 1 / Wide{exponent}));
            ASSERT_FALSE(settledPower(base, exponent).has_value())
                << std::hexfloat << base << " ^ " << exponent;
            ASSERT_FALSE(settledPowerOver(base, exponent, 1.0f).has_value());
            // The power less a float lands on the midpoint just as well.
            const double lessBase =
                static_cast<double>(::powl(midpoint + 0.7f, 1 / Wide{exponent}));
            ASSERT_FALSE(settledPowerLess(lessBase, exponent, 0.7f).has_value());
        }
    }
    // (1 + 2^-24)^2 is exact in double and its square root is exactly the midpoint between 1
    // and the next float; the extended power rounds it to the even 1.
    const double square = 1 + 0x1p-23 + 0x1p-48;
    EXPECT_FALSE(settledPower(square, 0.5).has_value());
    EXPECT_EQ(plainPower(square, 0.5), 1.0f);
}

// Operands and results outside what the double way carries; the failures among them are
// reported by the checked way.
TEST(FastPowerTest, LeavesFailuresAndOperandsDoubleCannotHoldToTheExtendedPower) {
    const Wide infinity = std::numeric_limits<Wide>::infinity();
    const Wide nan = std::numeric_limits<Wide>::quiet_NaN();
    // 2^-25 plus one in its last place, plus 459.69: exact in extended precision only.
    const Wide narrowSum = Wide{std::nextafter(0x1p-25f, 1.0f)} + 459.69f;
    ASSERT_NE(static_cast<Wide>(static_cast<double>(narrowSum)), narrowSum);
    struct Case {
        const char* what;
        Wide base, exponent;
    };
    const Case cases[] = {
        {"negative base, whole exponent", -5, 2},
        {"negative base", -5, -3.6602662f},
        {"zero base, negative exponent", 0, -3.6602662f},
        {"zero base", 0, 2},
        {"power beyond double", 10, 400},
        {"power beyond extended", 10, 5000},
        {"power beyond float", 10, 39},
        {"power below double", 1e-30f, 12},
        {"infinite base", infinity, 2},
        {"infinite exponent", 2, infinity},
        {"not-a-number exponent", 2, nan},
        {"sum exact only in extended precision", narrowSum, -3.6602662f},
        {"exponent not a double", 10, 1 / Wide{3}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(settledPower(c.base, c.exponent).has_value()) << c.what;
        EXPECT_FALSE(settledPowerOver(c.base, c.exponent, 0.5f).has_value()) << c.what;
    }
    EXPECT_FALSE(settledPowerLess(10, 39, 0.7f).has_value()) << "difference beyond float";
    EXPECT_FALSE(settledPowerOver(2, 0.5f, 0.0f).has_value()) << "zero divisor";
    EXPECT_FALSE(settledPowerOver(2, 0.5f, -0.0f).has_value()) << "negative zero divisor";
    EXPECT_FALSE(settledPowerOver(1e30f, 1, 1e-20f).has_value()) << "quotient beyond float";
    // Operands a little inside the range do settle; a power too small for a float is no
    // failure and settles to zero.
    EXPECT_EQ(settledPower(1e-30f, 2), 0.0f);
    EXPECT_EQ(settledPower(10, 38), plainPower(10, 38));
    EXPECT_EQ(settledPowerOver(1e30f, 1, 1e-5f), plainPowerOver(1e30f, 1, 1e-5f));
}

}  // namespace
}  // namespace olitra
