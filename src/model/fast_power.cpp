#include "model/fast_power.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace olitra {

namespace {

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

bool heldExactlyInDouble(Wide x) {
    return static_cast<Wide>(static_cast<double>(x)) == x;
}

// Only a positive finite base and a finite exponent, both exactly doubles (a sum such as a
// temperature plus 459.69 may be exact only in extended precision), and a power that is a
// normal double: a zero, subnormal or infinite power has no relative bound. Everything
// else, every failure of the power included, is left to the checked way.
std::optional<Estimate> estimatePower(Wide base, Wide exponent) {
    if (!(base > 0) || !std::isfinite(base) || !std::isfinite(exponent)) return std::nullopt;
    if (!heldExactlyInDouble(base) || !heldExactlyInDouble(exponent)) return std::nullopt;
    const double power = std::pow(static_cast<double>(base), static_cast<double>(exponent));
    if (!std::isnormal(power)) return std::nullopt;
    return Estimate{power, Wide{power} * kRelativeBound};
}

// Rounding to the nearest float never moves two values past each other, so when both ends
// of the interval round to the same float, every value inside does, the extended result
// among them. An infinite float is an overflow that the checked way must report.
std::optional<float> settle(Wide value, Wide bound) {
    const float low = static_cast<float>(value - bound);
    const float high = static_cast<float>(value + bound);
    if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) {
        return std::nullopt;
    }
    if (!std::isfinite(low)) return std::nullopt;
    return low;
}

Wide roundingBound(Wide result) {
    return std::fabs(result) * kExtendedRounding;
}

}  // namespace

std::optional<float> settledPower(Wide base, Wide exponent) {
    const std::optional<Estimate> power = estimatePower(base, exponent);
    if (!power) return std::nullopt;
    return settle(power->value, power->bound);
}

std::optional<float> settledPowerLess(Wide base, Wide exponent, float subtrahend) {
    const std::optional<Estimate> power = estimatePower(base, exponent);
    if (!power) return std::nullopt;
    const Wide difference = power->value - subtrahend;
    return settle(difference, power->bound + roundingBound(difference));
}

std::optional<float> settledPowerOver(Wide base, Wide exponent, float divisor) {
    if (divisor == 0 || !std::isfinite(divisor)) return std::nullopt;
    const std::optional<Estimate> power = estimatePower(base, exponent);
    if (!power) return std::nullopt;
    const Wide quotient = power->value / divisor;
    return settle(quotient, power->bound / std::fabs(Wide{divisor}) + roundingBound(quotient));
}

}  // namespace olitra
