#pragma once
#include <cstdint>
#include <string>

#include "progress/progress_store.h"

namespace numi::bench {

// A made-up history for a child, written straight into the store in one transaction: `days` days
// back from nowMs, on most of them a few runs of the tables, the drill, the sums, counting and the
// comparisons, with answers that get better over the weeks, the hard facts (7 · 8, 6 · 9, 8 + 7)
// missed more and answered slower. A few answers with absurd times, a run of an exercise this numi
// does not know and one whose clock went back, as real files hold. Stops after `answers` answers.
// Returns the number of answers written.
int64_t GenerateHistory(ProgressStore& store, int64_t child, int64_t nowMs, int days, int64_t answers, uint32_t seed);

}  // namespace numi::bench
