#include "model/property_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "float_bits.h"
#include "worked_example_oil.h"

namespace olitra {

namespace {

using worked_example::sameFloat;

constexpr float PropertyRow::*kColumns[] = {
    &PropertyRow::tempF,        &PropertyRow::viscReyn, &PropertyRow::viscCp,
    &PropertyRow::viscCst,      &PropertyRow::viscSus,  &PropertyRow::specGravity,
    &PropertyRow::densityLbGal, &PropertyRow::specHeat, &PropertyRow::heatContent,
    &PropertyRow::thermCond,    &PropertyRow::tempC,
};
constexpr const char* kColumnNames[] = {
    "tempF",        "viscReyn", "viscCp",      "viscCst",   "viscSus", "specGravity",
    "densityLbGal", "specHeat", "heatContent", "thermCond", "tempC",
};

std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

void expectSameBits(const PropertyRow& actual, const PropertyRow& expected) {
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
        EXPECT_EQ(bitsOf(actual.*kColumns[k]), bitsOf(expected.*kColumns[k])) << kColumnNames[k];
    }
}

PropertyTable filledTable(const LubricantInput& oil) {
    const LubricantCoefficients c = computeCoefficients(oil);
    PropertyTable table;
    table.rowCount = 19;
    for (int i = 1; i <= table.rowCount; ++i) fillPropertyRow(table, i, oil, c);
    return table;
}

// Row 3's Saybolt value is printed as 101.25024, which fits two floats, 101.250237 and
// 101.250244; the nearer to that decimal is 101.250237.
constexpr const char* kRow3Sus = "101.250237";

struct ExampleRow {
    int row;
    std::vector<std::string> columns;  // in the order of kColumns
};

TEST(PropertyTableTest, WorkedExampleRowsAreBitExact) {
    const std::vector<ExampleRow> rows = {
        {1,
         {"100", "4.0082364e-6", "27.556625", "32.000042", "150.47697", "0.86114341", "7.1862421",
          "0.47629127", "3.4227443", "1.7592896e-6", "37.777779"}},
        {2,
         {"110", "3.1892221e-6", "21.925901", "25.571701", "121.954414", "0.85742837", "7.1552401",
          "0.48215172", "3.4499114", "1.7539655e-6", "43.333336"}},
        {3,
         {"120", "2.5795864e-6", "17.734657", "20.773176", kRow3Sus, "0.85372871", "7.1243663",
          "0.48801216", "3.4767773", "1.7486415e-6", "48.888893"}},
        {4,
         {"130", "2.1175954e-6", "14.558469", "17.12672", "86.100845", "0.85004419", "7.0936189",
          "0.49387261", "3.5033441", "1.7433174e-6", "54.444447"}},
        {5,
         {"140", "1.7617267e-6", "12.111871", "14.310295", "74.924599", "0.84637463", "7.0629964",
          "0.49973306", "3.5296128", "1.7379934e-6", "60.000004"}},
        {12,
         {"210", "6.4493031e-7", "4.4338961", "5.400003", "43.958179", "0.82109141", "6.8520079",
          "0.54075623", "3.705266", "1.7007251e-6", "98.888893"}},
        {19,
         {"280", "3.2598226e-7", "2.241128", "2.8138158", "35.596275", "0.79647291", "6.6465664",
          "0.58177942", "3.8668356", "1.6634568e-6", "137.77779"}},
    };
    const PropertyTable table = filledTable(workedExampleOil());
    for (const ExampleRow& expected : rows) {
        for (std::size_t k = 0; k < std::size(kColumns); ++k) {
            EXPECT_TRUE(sameFloat(table.row(expected.row).*kColumns[k], expected.columns[k]))
                << "row " << expected.row << " " << kColumnNames[k];
        }
    }
}

TEST(PropertyTableTest, WorkedExampleWorkingValuesAreBitExact) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);

    const RowWorkingValues first = computePropertyRow(1, oil, c).working;
    EXPECT_TRUE(sameFloat(first.p, "8.7454183e-11"));
    EXPECT_TRUE(sameFloat(first.z, "1.5145483"));
    EXPECT_TRUE(sameFloat(first.c0, "4.6324"));
    EXPECT_TRUE(sameFloat(first.x, "0"));

    const RowWorkingValues at210 = computePropertyRow(12, oil, c).working;
    EXPECT_TRUE(sameFloat(at210.p, "4.5347118e-11"));
    EXPECT_TRUE(sameFloat(at210.z, "0.78533006"));
    EXPECT_TRUE(sameFloat(at210.c0, "4.6635003"));
    EXPECT_EQ(bitsOf(at210.x), bitsOf(c.susNumCoef210));
}

TEST(PropertyTableTest, FillStoresOnlyTheGivenRow) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    PropertyTable table;
    table.row(6).viscCst = -1.0f;  // left from an earlier lubricant
    fillPropertyRow(table, 5, oil, c);

    expectSameBits(table.row(5), computePropertyRow(5, oil, c).row);
    EXPECT_EQ(table.row(6).viscCst, -1.0f);
    EXPECT_EQ(table.row(4).tempF, 0.0f);
}

TEST(PropertyTableTest, EqualViscositiesGiveTheSameViscosityInEveryRow) {
    LubricantInput oil = workedExampleOil();
    oil.visc1 = 20.0f;
    oil.visc2 = 20.0f;
    const PropertyTable table = filledTable(oil);
    for (int i = 1; i <= 19; ++i) {
        EXPECT_TRUE(sameFloat(table.row(i).viscCst, "19.999998")) << "row " << i;
    }
}

TEST(PropertyTableTest, StepOfZeroGivesNineteenIdenticalRows) {
    LubricantInput oil = workedExampleOil();
    oil.startTemp = 150.0f;
    oil.tempStep = 0.0f;
    const PropertyTable table = filledTable(oil);
    EXPECT_EQ(table.row(1).tempF, 150.0f);
    for (int i = 2; i <= 19; ++i) {
        SCOPED_TRACE(i);
        expectSameBits(table.row(i), table.row(1));
    }
}

TEST(PropertyTableTest, NegativeStepGivesFallingTemperatures) {
    LubricantInput oil = workedExampleOil();
    oil.startTemp = 300.0f;
    oil.tempStep = -20.0f;
    const PropertyTable table = filledTable(oil);
    for (int i = 1; i <= 19; ++i) {
        EXPECT_EQ(table.row(i).tempF, 300.0f - 20.0f * static_cast<float>(i - 1)) << "row " << i;
    }
    EXPECT_EQ(table.row(19).tempF, -60.0f);
    // Colder rows are more viscous.
    for (int i = 2; i <= 19; ++i) EXPECT_GT(table.row(i).viscCst, table.row(i - 1).viscCst);
}

// The step is multiplied by the row offset and added once, not accumulated row by row:
// 0.1 added eighteen times drifts from 18 * 0.1.
TEST(PropertyTableTest, RowTemperatureIsFormedFromTheStartEachTime) {
    LubricantInput oil = workedExampleOil();
    oil.startTemp = 0.0f;
    oil.tempStep = 0.1f;
    const PropertyTable table = filledTable(oil);
    EXPECT_EQ(bitsOf(table.row(19).tempF), bitsOf(static_cast<float>(18.0L * 0.1f)));
}

}  // namespace
}  // namespace olitra
