#pragma once
#include "platform/random.h"

namespace numi {

// The screen holds forty pictures: a larger range from the settings file counts up to forty.
int UsableCountingRange(int range);
// How many pictures to count: 0..range with zero allowed, else 1..range.
int DrawPictureCount(Random& rng, int range, bool zero);

}  // namespace numi
