// The oil of the worked example: API 30, 32 cSt at 100 F and 5.4 cSt at 210 F, tabulated
// from 100 F in steps of 10 F, and other oils made like it. Tests and benchmarks share them.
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

// Another oil, tabulated as the worked example is unless start and step are given.
inline LubricantInput oilWith(float api, float visc1, float temp1, float visc2, float temp2,
                              float start = 100.0f, float step = 10.0f) {
    LubricantInput oil = workedExampleOil();
    oil.apiGravity = api;
    oil.visc1 = visc1;
    oil.temp1 = temp1;
    oil.visc2 = visc2;
    oil.temp2 = temp2;
    oil.startTemp = start;
    oil.tempStep = step;
    return oil;
}

}  // namespace olitra
