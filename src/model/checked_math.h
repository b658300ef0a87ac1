// The arithmetic of the property model: every formula step is evaluated in x87 extended
// precision (long double) and rounded to single precision once, when it is stored. The
// operations that can fail are done through the checked functions below, which stop the
// computation with a MathFailureReport where the coprocessor or the math library would have
// refused the operation; whoever runs the model decides what a failure means (the dialogue
// ends with the math failure report, a batch reports the oil and goes on).
#pragma once

#include <cmath>

namespace olitra {

// The extended-precision type of every intermediate (64-bit significand on x86).
using Wide = long double;

// The kinds of math failure, each with its report lines and exit status.
enum class MathFailure {
    LogDomain,      // log10 of a negative number
    LogSingular,    // log10 of zero
    PowerDomain,    // negative base, exponent not a whole number
    PowerSingular,  // zero to a negative power
    PowerOverflow,  // power beyond the extended range
    DivideByZero,   // non-zero divided by zero
    Invalid,        // zero divided by zero, or a not-a-number result
    Overflow,       // a result too large for where it goes
};

// The first operation of a computation that failed, and the statement number of its step.
struct MathFailureReport {
    MathFailure failure;
    int statement;
};

// Stops the computation: throws MathFailureReport{failure, statement}.
[[noreturn]] void reportMathFailure(MathFailure failure, int statement);

// The common logarithm.
Wide checkedLog10(Wide x, int statement);

// base raised to exponent; 10^x is checkedPower(10, x).
Wide checkedPower(Wide base, Wide exponent, int statement);

// The division with every check in its order; only a quotient the fast way below cannot
// take comes here.
Wide checkedDivideOrReport(Wide dividend, Wide divisor, int statement);

// Reports why value cannot be stored: it is not a number, infinite, or too large for
// single precision.
[[noreturn]] void reportUnstorable(Wide value, int statement);

// A finite quotient by a finite, non-zero divisor passed every check: an infinite or
// not-a-number dividend gives an infinite or not-a-number quotient. The rows divide several
// times each, so the common case is done where it is used. The divisor is looked at before
// the division, which is never by zero.
inline Wide checkedDivide(Wide dividend, Wide divisor, int statement) {
    if (divisor != 0 && std::isfinite(divisor)) [[likely]] {
        const Wide quotient = dividend / divisor;
        if (std::isfinite(quotient)) [[likely]]
            return quotient;
    }
    return checkedDivideOrReport(dividend, divisor, statement);
}

// Rounds a step's result to single precision: the one place where a step's value is
// rounded. A value too large for single precision is an overflow; one too small becomes a
// subnormal number or zero without complaint. A value that is not a number or infinite
// stays so as a float, so one test of the float finds every failure.
inline float storeSingle(Wide value, int statement) {
    const float stored = static_cast<float>(value);
    if (!std::isfinite(stored)) [[unlikely]]
        reportUnstorable(value, statement);
    return stored;
}

}  // namespace olitra
