// The cost of the numeric model for one lubricant: its coefficients and its 19 rows.
#include <benchmark/benchmark.h>

#include "model/coefficients.h"
#include "model/property_table.h"
#include "worked_example_oil.h"

namespace olitra {
namespace {

void BM_OneLubricant(benchmark::State& state) {
    LubricantInput oil = workedExampleOil();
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
