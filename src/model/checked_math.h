// The arithmetic of the property model: every formula step is evaluated in x87 extended
// precision (long double) and rounded to single precision once, when it is stored. The
// operations that can fail are done through the checked functions below, which end the
// program with the math failure report when the coprocessor or the math library would have
// refused the operation.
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

// Writes "\r\nOLITRA(statement) : run-time error M6201: MATH\r\n- log10: DOMAIN error\r\n"
// (the lines of the failure) to the error output, closes every destination and ends the
// process with the failure's exit status.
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
