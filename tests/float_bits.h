// Test support: compares a float's bits with the float a worked example prints.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace olitra::worked_example {

// The worked examples print each value to 8 significant digits, trailing zeros dropped, or
// to 9 where 8 would fit a neighbouring float as well. Checks that the decimal is such a
// print of exactly one float, then compares the bits with that float.
testing::AssertionResult sameFloat(float actual, const std::string& decimal);

}  // namespace olitra::worked_example
