// Numbers in the analysis' reasons: the shortest text that reads back as the same value.
#pragma once

#include <string>

namespace olitra {

std::string shortestText(double value);
std::string shortestText(float value);

}  // namespace olitra
