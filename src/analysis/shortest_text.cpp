#include "analysis/shortest_text.h"

#include <array>
#include <charconv>

namespace olitra {

namespace {

template <typename Real>
std::string shortest(Real value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

std::string shortestText(double value) {
    return shortest(value);
}

std::string shortestText(float value) {
    return shortest(value);
}

}  // namespace olitra
