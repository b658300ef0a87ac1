// The oil of the worked example: API 30, 32 cSt at 100 F and 5.4 cSt at 210 F, tabulated
// from 100 F in steps of 10 F. Tests and benchmarks share it.
#pragma once

#include "model/lubricant_input.h"

namespace olitra {

inline LubricantInput workedExampleOil() {
    LubricantInput oil;
    oil.apiGravity = 30.0f;
    oil.visc1 = 32.0f;
    oil.temp1 = 100.0f;
    oil.visc2 = 5.4f;
    oil.temp2 = 210.0f;
    oil.startTemp = 100.0f;
    oil.tempStep = 10.0f;
    return oil;
}

}  // namespace olitra
