#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/iso_viscosity_grade.h"
#include "analysis/sae_viscosity_grade.h"

namespace olitra {

namespace {

// The hand-typed bands: each limit is 0.9 or 1.1 times its mid-point as printed (to the
// standard's three significant figures), and the bands rise without touching.
TEST(IsoViscosityGradeTest, BandsAreTenPercentAroundTheirMidPointsAndApart) {
    const auto bands = isoViscosityGrades();
    ASSERT_EQ(bands.size(), 20u);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(bands[i].grade);
        EXPECT_NEAR(bands[i].minimum, 0.9 * bands[i].midPoint, 0.005 * bands[i].midPoint);
        EXPECT_NEAR(bands[i].maximum, 1.1 * bands[i].midPoint, 0.005 * bands[i].midPoint);
        if (i > 0) {
            EXPECT_GT(bands[i].minimum, bands[i - 1].maximum);
        }
    }
}

TEST(IsoViscosityGradeTest, BandEdgesAreInsideAndNearestIsOnTheRatio) {
    struct {
        double visc40;
        std::optional<int> grade;
        int nearest;
    } const cases[] = {
        {28.8, 32, 32},
        {28.79, std::nullopt, 32},
        {35.2, 32, 32},
        {35.21, std::nullopt, 32},
        {2.0, 2, 2},
        {4.6, 5, 5},
        {3520, 3200, 3200},
        {1.0, std::nullopt, 2},
        {5000, std::nullopt, 3200},
        // Between VG 10 and VG 15 the ratios cross at sqrt(150) = 12.25, not at 12.5.
        {12.2, std::nullopt, 10},
        {12.3, std::nullopt, 15},
    };
    for (const auto& c : cases) {
        const IsoViscosityGrade g = isoViscosityGrade(c.visc40);
        EXPECT_EQ(g.grade, c.grade) << c.visc40;
        EXPECT_EQ(g.nearestGrade, c.nearest) << c.visc40;
        EXPECT_TRUE(g.reason.empty());
    }
    EXPECT_DOUBLE_EQ(isoViscosityGrade(12.3).ratioToNearest, 0.82);
}

TEST(IsoViscosityGradeTest, NoGradeAndNoNearestForWhatIsNoViscosity) {
    for (const double v : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()}) {
        const IsoViscosityGrade g = isoViscosityGrade(v);
        EXPECT_FALSE(g.grade.has_value()) << v;
        EXPECT_EQ(g.nearestGrade, 0) << v;
        EXPECT_FALSE(g.reason.empty()) << v;
    }
}

TEST(SaeViscosityGradeTest, BandsIncludeTheirMinimumNotTheirMaximumAndOverlap) {
    struct {
        double visc100;
        std::vector<int> grades;
    } const cases[] = {
        {3.99, {}},
        {4.0, {8}},
        {5.0, {8, 12}},
        {6.09, {8, 12}},
        {6.1, {12, 16}},
        {6.9, {12, 16, 20}},
        {7.0, {12, 16, 20}},
        {7.1, {16, 20}},
        {8.2, {20}},
        {9.29, {20}},
        {9.3, {30}},
        {12.5, {40}},
        {16.3, {50}},
        {21.9, {60}},
        {26.09, {60}},
        {26.1, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(saeViscosityGrades(c.visc100), c.grades) << c.visc100;
}

}  // namespace

}  // namespace olitra
