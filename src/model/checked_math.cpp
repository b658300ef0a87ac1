#include "model/checked_math.h"

#include <cmath>

namespace olitra {

namespace {

// An operand that is already infinite or not a number can only come from an unchecked
// addition or product of the same step that left the extended range (or met an infinity);
// the coprocessor would have stopped the program right there.
void requireFinite(Wide operand, int statement) {
    if (std::isnan(operand)) reportMathFailure(MathFailure::Invalid, statement);
    if (std::isinf(operand)) reportMathFailure(MathFailure::Overflow, statement);
}

bool isWholeNumber(Wide x) {
    return ::truncl(x) == x;
}

}  // namespace

void reportMathFailure(MathFailure failure, int statement) {
    throw MathFailureReport{failure, statement};
}

Wide checkedLog10(Wide x, int statement) {
    requireFinite(x, statement);
    if (x < 0) reportMathFailure(MathFailure::LogDomain, statement);
    if (x == 0) reportMathFailure(MathFailure::LogSingular, statement);
    return ::log10l(x);
}

Wide checkedPower(Wide base, Wide exponent, int statement) {
    requireFinite(base, statement);
    requireFinite(exponent, statement);
    if (base < 0 && !isWholeNumber(exponent)) {
        reportMathFailure(MathFailure::PowerDomain, statement);
    }
    if (base == 0 && exponent < 0) reportMathFailure(MathFailure::PowerSingular, statement);
    const Wide power = ::powl(base, exponent);
    if (std::isinf(power)) reportMathFailure(MathFailure::PowerOverflow, statement);
    return power;
}

Wide checkedDivideOrReport(Wide dividend, Wide divisor, int statement) {
    requireFinite(dividend, statement);
    requireFinite(divisor, statement);
    if (divisor == 0) {
        reportMathFailure(dividend == 0 ? MathFailure::Invalid : MathFailure::DivideByZero,
                          statement);
    }
    const Wide quotient = dividend / divisor;
    // Only a quotient by a subnormal divisor can leave the extended range.
    if (std::isinf(quotient)) reportMathFailure(MathFailure::Overflow, statement);
    return quotient;
}

void reportUnstorable(Wide value, int statement) {
    requireFinite(value, statement);
    reportMathFailure(MathFailure::Overflow, statement);
}

}  // namespace olitra
