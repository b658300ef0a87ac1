#include "analysis/viscosity_index.h"

#include <cmath>
#include <utility>

#include "analysis/basic_values.h"

namespace olitra {

namespace {

ViscosityIndex noIndex(std::string reason) {
    ViscosityIndex result;
    result.reason = std::move(reason);
    return result;
}

double procedureA(double u, const BasicValues& b) {
    return (b.lowL - u) / (b.lowL - b.highH) * 100;
}

double procedureB(double u, double y, const BasicValues& b) {
    const double n = (std::log10(b.highH) - std::log10(u)) / std::log10(y);
    return (std::pow(10.0, n) - 1) / 0.00715 + 100;
}

bool near(float tempF, float standardF) {
    return std::fabs(double{tempF} - standardF) <= 0.01;
}

}  // namespace

bool measuredAtViscosityIndexTemperatures(float temp1F, float temp2F) {
    const float low = kViscosityIndexLowTempF;
    const float high = kViscosityIndexHighTempF;
    return (near(temp1F, low) && near(temp2F, high)) || (near(temp1F, high) && near(temp2F, low));
}

double roundViscosityIndex(double unrounded) {
    // Spelled out rather than left to the floating-point rounding mode. The fraction
    // x - floor(x) is exact for every double.
    const double below = std::floor(unrounded);
    const double fraction = unrounded - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
    return rounded + 0.0;  // -0 becomes 0
}

ViscosityIndex viscosityIndex(double visc40, double visc100) {
    if (!std::isfinite(visc40) || !std::isfinite(visc100)) {
        return noIndex("no viscosity index: a viscosity at 40 C or 100 C is not a finite number");
    }
    if (visc40 <= 0) return noIndex("no viscosity index: the viscosity at 40 C is not positive");
    const std::optional<BasicValues> basic = basicValuesAt(visc100);
    if (!basic) {
        return noIndex(
            "no viscosity index below 2 mm2/s at 100 C: ASTM D2270 does not define one there");
    }
    ViscosityIndex result;
    result.lowL = basic->lowL;
    result.highH = basic->highH;
    result.procedure =
        visc40 >= basic->highH ? ViscosityIndexProcedure::A : ViscosityIndexProcedure::B;
    result.unrounded = result.procedure == ViscosityIndexProcedure::A
                           ? procedureA(visc40, *basic)
                           : procedureB(visc40, visc100, *basic);
    if (!std::isfinite(result.unrounded)) {
        return noIndex(
            "no viscosity index: the viscosity at 40 C is so far below H that the "
            "index is beyond any finite number");
    }
    result.reported = roundViscosityIndex(result.unrounded);
    return result;
}

}  // namespace olitra
