// One oil's summary figures from the engineering functions on its line: the model's rows at
// 40 C and 100 C, the viscosity index from them, the ISO and SAE grades, and the temperature
// for each target viscosity.
#pragma once

#include <vector>

#include "cli/oil.h"
#include "export/summary_writer.h"

namespace olitra::cli {

// The summary of a checked oil; a line the model cannot lay leaves the summary's failure set,
// a row the model cannot compute at 40 C or 100 C its viscReason.
exporter::OilSummary summarizeOil(const CheckedOil& oil, const std::vector<double>& targetsCst);

}  // namespace olitra::cli
