#include "exercises/counting/counting_questions.h"

#include <algorithm>

namespace numi {

int UsableCountingRange(int range) { return std::clamp(range, 1, 40); }

int DrawPictureCount(Random& rng, int range, bool zero) {
    int r = UsableCountingRange(range);
    return zero ? rng.Next() % (r + 1) : rng.Next() % r + 1;
}

}  // namespace numi
