#include "exercises/muldiv/multiplication_questions.h"

namespace numi {

DrillQuestion DrawDrillQuestion(Random& rng, int tableFactor) {
    DrillQuestion q;
    q.groups = tableFactor >= 1 && tableFactor <= 10 ? tableFactor : rng.Next() % 10 + 1;
    q.groupSize = rng.Next() % 11;
    q.product = q.groups * q.groupSize;
    q.picture = rng.Next() % 100 + 1;
    return q;
}

std::string WorkedSum(int groups, int groupSize) {
    std::string text;
    for (int i = 0; i < groups; ++i) text += (i ? "+" : "") + std::to_string(groupSize);
    return text + "=" + std::to_string(groups) + "\u00B7" + std::to_string(groupSize) + "=";
}

}  // namespace numi
