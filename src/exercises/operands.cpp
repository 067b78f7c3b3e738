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

std::string MissingSignText(int left, int right, int result) {
    return std::to_string(left) + " ? " + std::to_string(right) + " = " + std::to_string(result);
}

bool OperandsFit(const Operands& o, int range, bool zero) {
    range = std::max(range, zero ? 0 : 2);
    int lowest = zero ? 0 : 1;
    return o.a >= lowest && o.b >= lowest && o.a + o.b <= range;
}

}  // namespace numi
