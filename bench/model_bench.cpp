// The cost of the numeric model for one lubricant: its coefficients and its 19 rows.
#include <benchmark/benchmark.h>

#include "model/coefficients.h"
#include "model/property_table.h"

namespace olitra {
namespace {

LubricantInput benchmarkOil() {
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

void BM_OneLubricant(benchmark::State& state) {
    LubricantInput oil = benchmarkOil();
    PropertyTable table;
    table.rowCount = 19;
    for (auto _ : state) {
        benchmark::DoNotOptimize(oil);
        const LubricantCoefficients c = computeCoefficients(oil);
        for (int i = 1; i <= table.rowCount; ++i) fillPropertyRow(table, i, oil, c);
        benchmark::DoNotOptimize(table);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneLubricant);

}  // namespace
}  // namespace olitra
