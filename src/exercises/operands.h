#pragma once
#include <string>

#include "platform/random.h"

namespace numi {

// Two numbers a and b with a + b at most range, for a sum a + b or a difference (a + b) - b.
struct Operands {
    int a = 0, b = 0;
};

// With zero: 0 <= a <= range and 0 <= b <= range - a. Without: 1 <= a <= range - 1 and
// 1 <= b <= range - a. A range too small for any question counts as the smallest that has one.
Operands DrawOperands(Random& rng, int range, bool zero);
// Whether DrawOperands could have drawn these (a question brought back under the settings now set).
bool OperandsFit(const Operands& o, int range, bool zero);

// "3 ? 4 = 7": an equation whose sign is to be found, as its screen states the question.
std::string MissingSignText(int left, int right, int result);

}  // namespace numi
