// Test support: oils for the chart made by the model, with the temperatures at which
// their lines reach the marked viscosities, and the chart's scales worked out anew.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart_picture.h"
#include "model/coefficients.h"
#include "model/property_table.h"
#include "worked_example_oil.h"

namespace olitra::testing {

// The first three colours of the chart's palette, in the order of the oils.
inline const Rgb kOilColours[] = {{0x00, 0x72, 0xB2}, {0xD5, 0x5E, 0x00}, {0x00, 0x9E, 0x73}};

// Solves the Walther line for the temperature at a viscosity, as a caller would.
inline double crossingTempF(const LubricantCoefficients& c, double viscCst) {
    const double x =
        (std::log10(std::log10(viscCst + 0.7)) - std::log10(static_cast<double>(c.waltherScale))) /
        static_cast<double>(c.waltherSlope);
    return std::pow(10.0, x) - 459.69;
}

inline chart::ChartOil chartOil(const std::string& name, const LubricantInput& input,
                                const std::vector<double>& marks, bool withRows) {
    const LubricantCoefficients c = computeCoefficients(input);
    chart::ChartOil oil;
    oil.name = name;
    oil.waltherSlope = c.waltherSlope;
    oil.waltherScale = c.waltherScale;
    oil.given[0] = {input.temp1, input.visc1};
    oil.given[1] = {input.temp2, input.visc2};
    for (int i = 1; withRows && i <= 19; ++i) {
        const PropertyRow row = computePropertyRow(i, input, c).row;
        oil.rows.push_back({row.tempF, row.viscCst});
    }
    for (const double v : marks) oil.crossingTempsF.push_back(crossingTempF(c, v));
    return oil;
}

// The worked example with its rows, a light and a heavy oil; two marked viscosities.
inline chart::ChartDescription threeOils() {
    chart::ChartDescription d;
    d.title = "Three oils";
    d.markedViscosities = {20.0, 100.0};
    d.oils.push_back(chartOil("Worked example", workedExampleOil(), d.markedViscosities, true));
    d.oils.push_back(
        chartOil("Light oil", oilWith(34, 10, 104, 2.7f, 212), d.markedViscosities, false));
    d.oils.push_back(
        chartOil("Heavy oil", oilWith(26, 220, 104, 19, 212), d.markedViscosities, false));
    return d;
}

// Where the chart must put a point, from the plot area and the ranges it reports.
struct ExpectedScale {
    chart::PixelRect plot;
    double tLow, tHigh;  // log10 of the absolute temperatures at the ends
    double vLow, vHigh;  // log10 log10 (cSt + 0.7) at the ends

    ExpectedScale(const chart::ChartResult& r, chart::ChartUnits units) : plot(r.plotArea) {
        const auto absolute = [&](double shown) {
            return std::log10((units == chart::ChartUnits::si ? shown * 1.8 + 32 : shown) + 459.69);
        };
        tLow = absolute(r.tempRange.low), tHigh = absolute(r.tempRange.high);
        vLow = loglog(r.viscRange.low), vHigh = loglog(r.viscRange.high);
    }
    static double loglog(double cst) { return std::log10(std::log10(cst + 0.7)); }
    double x(double tempF) const {
        return plot.left +
               (std::log10(tempF + 459.69) - tLow) / (tHigh - tLow) * (plot.right - plot.left);
    }
    double y(double cst) const {
        return plot.bottom - (loglog(cst) - vLow) / (vHigh - vLow) * (plot.bottom - plot.top);
    }
};

}  // namespace olitra::testing
