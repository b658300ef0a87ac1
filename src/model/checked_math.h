// The arithmetic of the property model: every formula step is evaluated in x87 extended
// precision (long double) and rounded to single precision once, when it is stored. The
// operations that can fail are done through the checked functions below, which stop the
// computation with a MathFailureReport where the coprocessor or the math library would have
// refused the operation; whoever runs the model decides what a failure means (the dialogue
// ends with the math failure report, a batch reports the oil and goes on).
#pragma once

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

Wide checkedDivide(Wide dividend, Wide divisor, int statement);

// Rounds a step's result to single precision: the one place where a step's value is
// rounded. A value too large for single precision is an overflow; one too small becomes a
// subnormal number or zero without complaint.
float storeSingle(Wide value, int statement);

}  // namespace olitra
