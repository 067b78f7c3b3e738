#include "exercises/operands.h"

#include <algorithm>

namespace numi {

Operands DrawOperands(Random& rng, int range, bool zero) {
    // Smaller ranges hold no question; they are drawn as the smallest that does.
    range = std::max(range, zero ? 0 : 2);
    Operands o;
    o.a = zero ? rng.Next() % (range + 1) : rng.Next() % (range - 1) + 1;
    int m = range - o.a + 1;
    o.b = zero ? rng.Next() % m : rng.Next() % (m - 1) + 1;
    return o;
}

}  // namespace numi
