#include "exercises/addsub/add_subtract_questions.h"

#include <algorithm>

#include "exercises/operands.h"

namespace numi {

int UsableAddSubRange(int range) { return std::clamp(range, 2, 100); }

AddSubQuestion DrawAddSubQuestion(Random& rng, bool subtraction, int range, bool zero) {
    Operands o = DrawOperands(rng, UsableAddSubRange(range), zero);
    int a = o.a, b = o.b;
    AddSubQuestion q;
    q.subtraction = subtraction;
    q.first = a;
    q.second = b;
    q.answer = subtraction ? a : a + b;
    return q;
}

std::string AddSubText(const AddSubQuestion& q) {
    int a = q.first, b = q.second;
    return q.subtraction ? std::to_string(a + b) + " \u2013 " + std::to_string(b) + " ="
                         : std::to_string(a) + " + " + std::to_string(b) + " =";
}

bool DrawSubtraction(Random& rng) { return rng.Next() % 2 == 1; }

}  // namespace numi
