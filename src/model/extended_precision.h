// The model's results are defined on x87 extended precision: every formula step is one long
// double expression with a 64-bit significand, rounded to float once when it is stored. A
// long double of any other width gives other last bits in the tables, so such a platform is
// refused when the program is built instead of failing later in the bit-exact tests.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "OLITRA needs long double with a 64-bit significand (x87 extended precision): "
              "its results are defined bit for bit on it; build for x86 or x86-64");
