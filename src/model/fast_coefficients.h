// The Walther line of a lubricant without the extended-precision logarithms and powers where
// double precision settles its floats. The line's steps are the most expensive of the
// coefficients: six extended logarithms and five extended powers, two values kept wide
// between steps. A double-precision estimate of the whole chain, with a bound computed at run
// time on its distance from the extended result, settles the five stored floats when every
// value within the bound rounds to the same float. Otherwise, and wherever an operand or a
// result lies outside what the estimate carries, the answer is "not settled" and the whole
// line is computed on the checked extended-precision way, which reports every failure.
#pragma once

#include <optional>

namespace olitra {

// The floats of the line as the checked way stores them, and a promise that none of its
// checks would have failed on the way to them.
struct SettledWaltherLine {
    float slope;      // B
    float intercept;  // A
    float visc100;    // cSt at 100 F
    float visc210;    // cSt at 210 F
    float scale;      // 10^A
};

// From the entered viscosities (cSt) and the stored absolute temperatures (deg R).
std::optional<SettledWaltherLine> settledWaltherLine(float visc1, float visc2, float absTemp1,
                                                     float absTemp2);

}  // namespace olitra
