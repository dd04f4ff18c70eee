#pragma once
// The 35 daily diagnostic records that the subcatchment balances fill in a simulation run.
#include <cstdint>

#include "model/state.h"

namespace brimot {

inline constexpr int kDiagnostics = 35;
using DiagTable = Array2<float> TRANS::*;
using DiagOrder = DiagTable[kDiagnostics];

// The records in the order each balance writes them.
extern const DiagOrder kUplandOrder;
extern const DiagOrder kValleyOrder;

// Writes values[k] into record order[k] at day iday of every water-site row that subcatchment
// isc feeds (none when it is no water site).
void write_diagnostics(Model& m, int32_t isc, int32_t iday, const DiagOrder& order,
                       const float (&values)[kDiagnostics]);

}  // namespace brimot
