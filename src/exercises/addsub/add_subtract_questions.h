#pragma once
#include <string>

#include "platform/random.h"

namespace numi {

struct AddSubQuestion {
    bool subtraction = false;
    int first = 0;   // a
    int second = 0;  // b
    int answer = 0;
};

// The largest number a question may hold, brought into 2..100 when the settings file asks for
// more or less than the screen can show.
int UsableAddSubRange(int range);

// a and b with a + b at most range; with zero off both at least 1. A subtraction asks
// (a + b) - b = a.
AddSubQuestion DrawAddSubQuestion(Random& rng, bool subtraction, int range, bool zero);
// As the child reads it: "7 + 5 =" or "12 – 5 =".
std::string AddSubText(const AddSubQuestion& q);
// In a mixed run: odd draws a subtraction.
bool DrawSubtraction(Random& rng);

}  // namespace numi
