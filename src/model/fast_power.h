// Powers rounded to single precision without the extended-precision power where a double
// one settles the float. Every power of the model feeds one step that is rounded to a float
// once; the float is all that is kept. A double-precision estimate, with a bound on its
// error far wider than the library's, settles that float whenever every value within the
// bound rounds to the same float. Only near a rounding boundary, or where an operand or the
// result is outside what the estimate can carry, is the answer "not settled", and the step
// takes the checked extended-precision way, with all its failure reports.
#pragma once

#include <optional>

#include "model/checked_math.h"

namespace olitra {

// The float of base^exponent as the checked extended-precision power gives it, rounded once.
std::optional<float> settledPower(Wide base, Wide exponent);

// The float of (base^exponent - subtrahend), the subtraction done in extended precision.
std::optional<float> settledPowerLess(Wide base, Wide exponent, float subtrahend);

// The float of (base^exponent / divisor), the division done in extended precision.
std::optional<float> settledPowerOver(Wide base, Wide exponent, float divisor);

}  // namespace olitra
