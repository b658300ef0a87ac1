#include "output/math_failure_report.h"

#include <string>
#include <string_view>

#include "output/run_time_error.h"

namespace olitra {
namespace {

struct MathFailureText {
    std::string_view firstLine;
    std::string_view description;
    int exitStatus;
};

// In the order of MathFailure.
constexpr MathFailureText kMathFailureTexts[] = {
    {"run-time error M6201: MATH", "- log10: DOMAIN error", 1},
    {"run-time error M6202: MATH", "- log10: SING error", 1},
    {"run-time error M6201: MATH", "- ** : DOMAIN error", 1},
    {"run-time error M6202: MATH", "- ** : SING error", 1},
    {"run-time error M6203: MATH", "- ** : OVERFLOW error", 1},
    {"run-time error M6103: MATH", "- floating-point error: divide by 0", 131},
    {"run-time error M6101: MATH", "- floating-point error: invalid", 129},
    {"run-time error M6104: MATH", "- floating-point error: overflow", 132},
};
static_assert(std::size(kMathFailureTexts) == static_cast<std::size_t>(MathFailure::Overflow) + 1,
              "one text for every MathFailure, in its order");

}  // namespace

void endWithMathFailure(const MathFailureReport& failure) {
    const MathFailureText& text = kMathFailureTexts[static_cast<int>(failure.failure)];
    std::string report = "\r\n";
    report += positionPrefix(failure.statement);
    report += text.firstLine;
    report += "\r\n";
    report += text.description;
    report += "\r\n";
    endWithReport(report, text.exitStatus);
}

}  // namespace olitra
