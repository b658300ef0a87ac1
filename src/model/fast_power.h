// Powers rounded to single precision without the extended-precision power where a double
// one settles the float. Every power of the model feeds one step that is rounded to a float
// once; the float is all that is kept. A double-precision estimate, with a bound on its
// error far wider than the library's, settles that float whenever every value within the
// bound rounds to the same float. Only near a rounding boundary, or where an operand or the
// result is outside what the estimate can carry, is the answer "not settled", and the step
// takes the checked extended-precision way, with all its failure reports.
// Defined here, so that the checks on a constant base or a float exponent fold away where
// the rows call them, 38 times a lubricant.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/checked_math.h"

namespace olitra {

namespace fast_power_detail {

// The library documents its double pow within 1 ulp, 2^-52 of the value. The bound taken
// here is 2^12 times as wide: it also covers the extended power's own error (1 ulp of long
// double, 2^-63 of the value) and leaves a margin of more than three orders of magnitude.
// Even so only about one power in 30,000 lands near enough to a float boundary to need the
// extended power.
constexpr Wide kRelativeBound = 0x1p-40L;

// Each extended-precision addition or division rounds once, by at most 2^-64 of its
// result; the bound allows four times that, for the reference's rounding and our own.
constexpr Wide kExtendedRounding = 0x1p-62L;

struct Estimate {
    Wide value;
    Wide bound;  // the true power lies within value +- bound
};

inline bool heldExactlyInDouble(Wide x) {
    return static_cast<Wide>(static_cast<double>(x)) == x;
}

// Only a positive finite base and a finite exponent, both exactly doubles (a sum such as a
// temperature plus 459.69 may be exact only in extended precision), and a power that is a
// normal double: a zero, subnormal or infinite power has no relative bound. Everything
// else, every failure of the power included, is left to the checked way.
inline std::optional<Estimate> estimatePower(Wide base, Wide exponent) {
    if (!(base > 0) || !std::isfinite(base) || !std::isfinite(exponent)) return std::nullopt;
    if (!heldExactlyInDouble(base) || !heldExactlyInDouble(exponent)) return std::nullopt;
    const double power = std::pow(static_cast<double>(base), static_cast<double>(exponent));
    if (!std::isnormal(power)) return std::nullopt;
    return Estimate{power, Wide{power} * kRelativeBound};
}

// Rounding to the nearest float never moves two values past each other, so when both ends
// of the interval round to the same float, every value inside does, the extended result
// among them. An infinite float is an overflow that the checked way must report.
inline std::optional<float> settle(Wide value, Wide bound) {
    const float low = static_cast<float>(value - bound);
    const float high = static_cast<float>(value + bound);
    if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) {
        return std::nullopt;
    }
    if (!std::isfinite(low)) return std::nullopt;
    return low;
}

inline Wide roundingBound(Wide result) {
    return std::fabs(result) * kExtendedRounding;
}

}  // namespace fast_power_detail

// The float of base^exponent as the checked extended-precision power gives it, rounded once.
inline std::optional<float> settledPower(Wide base, Wide exponent) {
    const std::optional<fast_power_detail::Estimate> power =
        fast_power_detail::estimatePower(base, exponent);
    if (!power) return std::nullopt;
    return fast_power_detail::settle(power->value, power->bound);
}

// The float of (base^exponent - subtrahend), the subtraction done in extended precision.
inline std::optional<float> settledPowerLess(Wide base, Wide exponent, float subtrahend) {
    const std::optional<fast_power_detail::Estimate> power =
        fast_power_detail::estimatePower(base, exponent);
    if (!power) return std::nullopt;
    const Wide difference = power->value - subtrahend;
    return fast_power_detail::settle(difference,
                                     power->bound + fast_power_detail::roundingBound(difference));
}

// The float of (base^exponent / divisor), the division done in extended precision.
inline std::optional<float> settledPowerOver(Wide base, Wide exponent, float divisor) {
    if (divisor == 0 || !std::isfinite(divisor)) return std::nullopt;
    const std::optional<fast_power_detail::Estimate> power =
        fast_power_detail::estimatePower(base, exponent);
    if (!power) return std::nullopt;
    const Wide quotient = power->value / divisor;
    return fast_power_detail::settle(quotient, power->bound / std::fabs(Wide{divisor}) +
                                                   fast_power_detail::roundingBound(quotient));
}

}  // namespace olitra
