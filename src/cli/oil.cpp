#include "cli/oil.h"

namespace olitra::cli {

std::string describe(const OilProblem& problem) {
    std::string text;
    for (const std::string* part : {&problem.place, &problem.field}) {
        if (part->empty()) continue;
        text += *part;
        text += ": ";
    }
    return text + problem.message;
}

std::string describeOil(const CheckedOil& oil) {
    std::string text = oil.place.empty() ? std::string() : oil.place + ": ";
    return text + (oil.name.empty() ? std::string("the unnamed oil") : "oil \"" + oil.name + "\"");
}

}  // namespace olitra::cli
