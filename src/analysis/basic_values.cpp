#include "analysis/basic_values.h"

#include <algorithm>
#include <cmath>

namespace olitra {

namespace {

BasicValues interpolate(const BasicValueRow& below, const BasicValueRow& above, double y) {
    const double share = (y - below.kinematic100) / (above.kinematic100 - below.kinematic100);
    return {below.lowL + share * (above.lowL - below.lowL),
            below.highH + share * (above.highH - below.highH)};
}

BasicValues fromEquations(double y) {
    return {0.8353 * y * y + 14.67 * y - 216, 0.1684 * y * y + 11.85 * y - 97};
}

}  // namespace

std::optional<BasicValues> basicValuesAt(double kinematic100) {
    const std::span<const BasicValueRow> rows = astmD2270BasicValues();
    const double y = kinematic100;
    if (std::isnan(y) || y < rows.front().kinematic100) return std::nullopt;
    if (y > rows.back().kinematic100) return fromEquations(y);
    // The first row whose Y is not below y; y lies between it and the row before.
    const auto at = std::lower_bound(
        rows.begin(), rows.end(), y,
        [](const BasicValueRow& row, double value) { return row.kinematic100 < value; });
    if (at->kinematic100 == y) return BasicValues{at->lowL, at->highH};
    return interpolate(*(at - 1), *at, y);
}

}  // namespace olitra
