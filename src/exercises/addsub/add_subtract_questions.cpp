#include "exercises/addsub/add_subtract_questions.h"

#include <algorithm>

namespace numi {

int UsableAddSubRange(int range) { return std::clamp(range, 2, 100); }

AddSubQuestion DrawAddSubQuestion(Random& rng, bool subtraction, int range, bool zero) {
    int r = UsableAddSubRange(range);
    AddSubQuestion q;
    int a = zero ? rng.Next() % (r + 1) : rng.Next() % (r - 1) + 1;
    int m = r - a + 1;
    int b = zero ? rng.Next() % m : rng.Next() % (m - 1) + 1;
    q.subtraction = subtraction;
    q.first = a;
    q.second = b;
    if (subtraction) {
        q.answer = a;
        q.text = std::to_string(a + b) + " \u2013 " + std::to_string(b) + " =";
    } else {
        q.answer = a + b;
        q.text = std::to_string(a) + " + " + std::to_string(b) + " =";
    }
    return q;
}

bool DrawSubtraction(Random& rng) { return rng.Next() % 2 == 1; }

}  // namespace numi
