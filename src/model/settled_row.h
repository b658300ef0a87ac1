// A property row in double precision (SSE) where that settles every float of the row. The
// row's steps are each one extended-precision expression rounded to a float once; the same
// operations in double, in the same order, come within a bound of the extended value that the
// derivation in settled_row.cpp proves for each step. Where every value within its bound rounds
// to the same finite float, that float is the one the extended way stores, and none of the
// extended way's checks can fail on the way to it. Otherwise the answer is "not settled", and
// the row is computed whole on the extended way, which reports every failure.
#pragma once

#include <optional>

#include "model/coefficients.h"
#include "model/lubricant_input.h"
#include "model/property_table.h"

namespace olitra {

// settlePropertyRow (declared in property_table.h) gives row i (from 1), its columns and
// working values bit for bit as the extended way gives them; this is the same, the row
// returned where it is settled.
std::optional<ComputedRow> settledPropertyRow(int i, const LubricantInput& input,
                                              const LubricantCoefficients& coefficients);

}  // namespace olitra
