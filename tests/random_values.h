// Random values for the tests that sweep the model's inputs, from one 64-bit generator.
#pragma once

#include <cmath>
#include <random>

namespace olitra::testing {

// Uniform in [0, 1), with the 53 bits a double holds.
inline double unit(std::mt19937_64& random) {
    return static_cast<double>(random() >> 11) * 0x1p-53;
}

inline float between(std::mt19937_64& random, double low, double high) {
    return static_cast<float>(low + (high - low) * unit(random));
}

// Spread evenly over the orders of magnitude from low to high.
inline float logBetween(std::mt19937_64& random, double low, double high) {
    return static_cast<float>(
        std::exp(std::log(low) + (std::log(high) - std::log(low)) * unit(random)));
}

}  // namespace olitra::testing
