#pragma once
#include <optional>
#include <string>
#include <vector>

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
// The first of `first` (questions a child missed, as AddSubText wrote them) that is of this kind,
// within the range and allowed by the zero switch; else a new one drawn as above. With nothing
// to ask again the generator is used exactly as by the draw above.
AddSubQuestion DrawAddSubQuestion(const std::vector<std::string>& first, Random& rng, bool subtraction, int range, bool zero);
// As the child reads it: "7 + 5 =" or "12 – 5 =".
std::string AddSubText(const AddSubQuestion& q);
// A question from its text (with or without a "?" after it), or none.
std::optional<AddSubQuestion> ParseAddSubText(const std::string& text);
// In a mixed run: odd draws a subtraction.
bool DrawSubtraction(Random& rng);

}  // namespace numi
