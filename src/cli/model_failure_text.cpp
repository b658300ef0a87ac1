#include "cli/model_failure_text.h"

#include "export/float_text.h"

namespace olitra::cli {

std::string failureInWords(MathFailure failure) {
    switch (failure) {
        case MathFailure::LogDomain:
            return "the logarithm of a negative number";
        case MathFailure::LogSingular:
            return "the logarithm of zero";
        case MathFailure::PowerDomain:
            return "a power of a negative number (a temperature below absolute zero)";
        case MathFailure::PowerSingular:
            return "a power of zero (a temperature at absolute zero)";
        case MathFailure::PowerOverflow:
            return "a power beyond the range of the arithmetic (overflow)";
        case MathFailure::DivideByZero:
            return "a division by zero";
        case MathFailure::Invalid:
            return "an invalid operation (zero divided by zero)";
        case MathFailure::Overflow:
            return "a value beyond the range of single precision (overflow)";
    }
    return "a failure of the arithmetic";
}

std::string temperatureInWords(float fahrenheit, bool si) {
    std::string text;
    if (!si) {
        exporter::appendShortest(text, fahrenheit);
        return text + " F";
    }
    exporter::appendShortest(text,
                             static_cast<float>((static_cast<double>(fahrenheit) - 32.0) / 1.8));
    return text + " C";
}

}  // namespace olitra::cli
