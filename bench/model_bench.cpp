// The cost of the numeric model for one lubricant: its coefficients and its 19 rows; and of
// editing those rows into the number fields of the report.
#include <benchmark/benchmark.h>

#include <string>

#include "model/coefficients.h"
#include "model/property_table.h"
#include "output/number_editing.h"
#include "terminal/byte_buffer.h"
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

// The coefficients alone, and with the Walther line on the checked extended-precision way,
// as it is for the few lines the double-precision way leaves to it.
template <LubricantCoefficients (*compute)(const LubricantInput&)>
void BM_Coefficients(benchmark::State& state) {
    LubricantInput oil = workedExampleOil();
    for (auto _ : state) {
        benchmark::DoNotOptimize(oil);
        LubricantCoefficients c = compute(oil);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Coefficients<computeCoefficients>)->Name("BM_Coefficients");
BENCHMARK(BM_Coefficients<computeCoefficientsChecked>)->Name("BM_CoefficientsChecked");

// The 19 rows through the number fields of both report pages, as the report file gets them.
void BM_EditOneLubricantsRows(benchmark::State& state) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    PropertyTable table;
    table.rowCount = 19;
    for (int i = 1; i <= table.rowCount; ++i) fillPropertyRow(table, i, oil, c);
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (int i = 1; i <= table.rowCount; ++i) {
            const PropertyRow& r = table.row(i);
            appendFixed(text, r.tempF, 7, 2);  // page 1
            appendExponent(text, r.viscReyn, 10, 4);
            appendExponent(text, r.viscCp, 10, 4);
            appendExponent(text, r.viscCst, 9, 4);
            appendExponent(text, r.viscSus, 10, 4);
            appendFixed(text, r.specGravity, 7, 4);
            appendFixed(text, r.tempF, 7, 2);  // page 2
            appendFixed(text, r.densityLbGal, 8, 4);
            appendFixed(text, r.specHeat, 8, 4);
            appendFixed(text, r.heatContent, 8, 4);
            appendExponent(text, r.thermCond, 10, 4);
            appendFixed(text, r.tempC, 8, 3);
        }
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditOneLubricantsRows);

// The same fields written as the records get them: straight into room handed out unfilled.
void BM_WriteOneLubricantsFields(benchmark::State& state) {
    const LubricantInput oil = workedExampleOil();
    const LubricantCoefficients c = computeCoefficients(oil);
    PropertyTable table;
    table.rowCount = 19;
    for (int i = 1; i <= table.rowCount; ++i) fillPropertyRow(table, i, oil, c);
    ByteBuffer record;
    auto fixed = [&record](float value, int w, int d) {
        writeFixed(record.extend(w), value, w, d);
    };
    auto exponent = [&record](float value, int w, int d) {
        writeExponent(record.extend(w), value, w, d);
    };
    for (auto _ : state) {
        record.clear();
        for (int i = 1; i <= table.rowCount; ++i) {
            const PropertyRow& r = table.row(i);
            fixed(r.tempF, 7, 2);  // page 1
            exponent(r.viscReyn, 10, 4);
            exponent(r.viscCp, 10, 4);
            exponent(r.viscCst, 9, 4);
            exponent(r.viscSus, 10, 4);
            fixed(r.specGravity, 7, 4);
            fixed(r.tempF, 7, 2);  // page 2
            fixed(r.densityLbGal, 8, 4);
            fixed(r.specHeat, 8, 4);
            fixed(r.heatContent, 8, 4);
            exponent(r.thermCond, 10, 4);
            fixed(r.tempC, 8, 3);
        }
        benchmark::DoNotOptimize(record.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteOneLubricantsFields);

}  // namespace
}  // namespace olitra
