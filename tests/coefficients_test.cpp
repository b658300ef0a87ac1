/*
 * Checks the coefficients computed from an oil's two viscosity points down to the last bit,
 * against decimal figures written in the test. Since a short decimal can fit several floats,
 * sameFloat first proves that a figure identifies one float, by bringing it and the prints of its
 * neighbours into the form of canonicalDecimal, and then compares bits. The helpers have tests of
 * their own here, because the coefficient tests rest on them. Those use the worked example as it
 * is, with its points swapped, and with two equal viscosities.
 */
#include "model/coefficients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "float_bits.h"
#include "worked_example_oil.h"

namespace olitra {

namespace worked_example {

// "-3.2000027e+01", "-32.000027" and "-0.032000027e3" all give "-32000027e1": the
// significant digits and the power of ten of the first one.
std::string canonicalDecimal(std::string_view text) {
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    std::string digits;
    // Counts the digits before the decimal point; -1 means that no point has been seen yet.
    int pointAt = -1;
    std::size_t pos = 0;
    for (; pos < text.size() && text[pos] != 'e' && text[pos] != 'E'; ++pos) {
        if (text[pos] == '.') {
            pointAt = static_cast<int>(digits.size());
        } else {
            // Whatever is neither point nor exponent mark is taken as a digit unchecked, so the
            // text must be a plain decimal number.
            digits += text[pos];
        }
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    int exponent = 0;
    if (pos < text.size()) {
        std::string_view exponentText = text.substr(pos + 1);
        // std::from_chars accepts a minus sign but no plus, which printf writes in "e+01". Left in
        // place, the plus would make the exponent read as 0.
        if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
        std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    }
    const std::size_t first = digits.find_first_not_of('0');
    // Zero has no leading digit to count from, so every zero becomes "0" and a minus sign is lost.
    // The sign of a zero is caught by the comparison of bits in sameFloat.
    if (first == std::string::npos) return "0";
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    // The exponent belongs to the first significant digit. For "0.00043217704" the digits are
    // "000043217704", the point is at 1 and the first nonzero digit at 4, so the exponent is 1 - 4
    // - 1 = -4.
    return sign + digits + "e" + std::to_string(pointAt - static_cast<int>(first) - 1 + exponent);
}

// Expects the canonical form, whose trailing zeros are gone: "83e2" counts two digits. Zero has no
// 'e' and counts as one.
int significantDigits(const std::string& canonical) {
    const std::size_t digitsEnd = canonical.find('e');
    const std::size_t end = digitsEnd == std::string::npos ? canonical.size() : digitsEnd;
    return static_cast<int>(end) - (canonical.front() == '-' ? 1 : 0);
}

std::string printedTo(float value, int digits) {
    char text[48];
    // The precision of %e counts the digits after the point, and one stands before it, hence
    // digits - 1.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    return canonicalDecimal(text);
}

// Succeeds if the decimal identifies exactly one float and the actual value has its bits. A
// decimal that is too short or fits several floats fails whatever the actual value is, so a badly
// written expectation cannot pass unnoticed.
testing::AssertionResult sameFloat(float actual, const std::string& decimal) {
    const float expected = std::strtof(decimal.c_str(), nullptr);
    const std::string wanted = canonicalDecimal(decimal);
    // At least eight, because trailing zeros were stripped: "830" is compared as an eight-digit
    // print, while "121.954414" raises the count to nine.
    const int digits = std::max(8, significantDigits(wanted));
    if (printedTo(expected, digits) != wanted) {
        return testing::AssertionFailure()
               << decimal << " is not the " << digits << "-digit print of its nearest float";
    }
    // Eight digits do not separate all floats: 121.95441 is the print of both 121.954407 and
    // 121.954414. If either neighbour prints alike, the decimal needs a ninth digit.
    for (const float neighbour :
         {std::nextafter(expected, -INFINITY), std::nextafter(expected, INFINITY)}) {
        if (printedTo(neighbour, digits) == wanted) {
            return testing::AssertionFailure() << decimal << " fits more than one float";
        }
    }
    // Bits and not ==, so that -0 and +0 differ.
    if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "got " << printedTo(actual, 9) << ", expected " << wanted;
}

}  // namespace worked_example

namespace {

using worked_example::canonicalDecimal;
using worked_example::sameFloat;

// Pairs a member with its name, so that one loop can check many coefficients and a failure still
// says which one it was.
struct NamedField {
    const char* name;
    float LubricantCoefficients::*field;
};

// The coefficients that must not depend on the order of the two points; absTemp1 and absTemp2 are
// left out because they swap. The worked example picks entries by index, so a new entry belongs at
// the end, or the figures there shift.
constexpr NamedField kFieldsAfterTemperatures[] = {
    {"waltherSlope", &LubricantCoefficients::waltherSlope},
    {"waltherIntercept", &LubricantCoefficients::waltherIntercept},
    {"visc100", &LubricantCoefficients::visc100},
    {"visc210", &LubricantCoefficients::visc210},
    {"sus100", &LubricantCoefficients::sus100},
    {"sus210", &LubricantCoefficients::sus210},
    {"waltherScale", &LubricantCoefficients::waltherScale},
    {"specGravity60", &LubricantCoefficients::specGravity60},
    {"expansionCoef", &LubricantCoefficients::expansionCoef},
    {"boilingTemp", &LubricantCoefficients::boilingTemp},
    {"watsonK", &LubricantCoefficients::watsonK},
    {"specHeatFactor", &LubricantCoefficients::specHeatFactor},
    {"specHeatBase", &LubricantCoefficients::specHeatBase},
    {"thermCondBase", &LubricantCoefficients::thermCondBase},
    {"susDenom210", &LubricantCoefficients::susDenom210},
    {"susNumCoef210", &LubricantCoefficients::susNumCoef210},
};

TEST(CanonicalDecimalTest, PutsEveryNotationIntoOneForm) {
    EXPECT_EQ(canonicalDecimal("-3.2000027e+01"), "-32000027e1");
    EXPECT_EQ(canonicalDecimal("32.000027"), "32000027e1");
    EXPECT_EQ(canonicalDecimal("0.00043217704"), "43217704e-4");
    EXPECT_EQ(canonicalDecimal("1.8125299e-6"), "18125299e-6");
    EXPECT_EQ(canonicalDecimal("830"), "83e2");
    EXPECT_EQ(canonicalDecimal("0"), "0");
}

TEST(SameFloatTest, AcceptsOnlyTheEightOrNineDigitPrintOfOneFloat) {
    EXPECT_TRUE(sameFloat(0.876160979f, "0.87616098"));
    EXPECT_TRUE(sameFloat(830.0f, "830"));
    EXPECT_TRUE(sameFloat(121.954414f, "121.954414"));
    EXPECT_FALSE(sameFloat(0.876160979f, "0.876161"));  // its shortest text, but not 8 digits
    EXPECT_FALSE(sameFloat(121.954414f, "121.95441"));  // fits 121.954407 as well
    // The next float up must be refused, or the check would be one of closeness and not of bits.
    EXPECT_FALSE(sameFloat(std::nextafter(0.876160979f, 1.0f), "0.87616098"));
}

TEST(CoefficientsTest, WorkedExampleIsBitExact) {
    const LubricantCoefficients c = computeCoefficients(workedExampleOil());
    // The two temperatures are 100 F and 210 F on the absolute scale, 459.69 higher. The figures
    // have as many digits as sameFloat needs; shortening one makes the test fail.
    const std::vector<std::pair<NamedField, std::string>> expected = {
        {{"absTemp1", &LubricantCoefficients::absTemp1}, "559.69"},
        {{"absTemp2", &LubricantCoefficients::absTemp2}, "669.69"},
        {kFieldsAfterTemperatures[0], "-3.6602662"},
        {kFieldsAfterTemperatures[1], "10.2385025"},
        {kFieldsAfterTemperatures[2], "32.000027"},
        {kFieldsAfterTemperatures[3], "5.4000025"},
        {kFieldsAfterTemperatures[4], "150.4881"},
        {kFieldsAfterTemperatures[5], "43.958176"},
        {kFieldsAfterTemperatures[6], "1.7318191e10"},
        {kFieldsAfterTemperatures[7], "0.87616098"},
        {kFieldsAfterTemperatures[8], "0.00043217704"},
        {kFieldsAfterTemperatures[9], "830"},
        {kFieldsAfterTemperatures[10], "12.423517"},
        {kFieldsAfterTemperatures[11], "1.0354158"},
        {kFieldsAfterTemperatures[12], "0.4034"},
        {kFieldsAfterTemperatures[13], "1.8125299e-6"},
        {kFieldsAfterTemperatures[14], "0.053572461"},
        {kFieldsAfterTemperatures[15], "0.0010809536"},
    };
    for (const auto& [field, decimal] : expected) {
        EXPECT_TRUE(sameFloat(c.*field.field, decimal)) << field.name;
    }
}

TEST(CoefficientsTest, PointsEnteredTheOtherWayRoundGiveTheSameLine) {
    LubricantInput swapped = workedExampleOil();
    // Viscosity and temperature must be swapped together. Swapping one pair alone would describe a
    // different oil, whose viscosity rises with temperature.
    std::swap(swapped.visc1, swapped.visc2);
    std::swap(swapped.temp1, swapped.temp2);
    const LubricantCoefficients forward = computeCoefficients(workedExampleOil());
    const LubricantCoefficients backward = computeCoefficients(swapped);

    // The absolute temperatures follow the order of entry, so they are compared crosswise.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(backward.absTemp1),
              std::bit_cast<std::uint32_t>(forward.absTemp2));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(backward.absTemp2),
              std::bit_cast<std::uint32_t>(forward.absTemp1));
    for (const NamedField& f : kFieldsAfterTemperatures) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(backward.*f.field),
                  std::bit_cast<std::uint32_t>(forward.*f.field))
            << f.name;
    }
}

TEST(CoefficientsTest, EqualViscositiesGiveAFlatLine) {
    LubricantInput oil = workedExampleOil();
    oil.visc1 = 20.0f;
    oil.visc2 = 20.0f;
    const LubricantCoefficients c = computeCoefficients(oil);
    // log10(L1 / L2) is +0 and log10(absTemp1 / absTemp2) negative: a negative zero.
    EXPECT_TRUE(sameFloat(c.waltherSlope, "-0"));
    // With a slope of zero the entered 20 cSt must come back at both reference temperatures,
    // without a rounding error.
    EXPECT_TRUE(sameFloat(c.visc100, "20"));
    EXPECT_TRUE(sameFloat(c.visc210, "20"));
}

}  // namespace
}  // namespace olitra
