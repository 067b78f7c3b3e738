#pragma once
#include <string>
#include <vector>

#include "platform/random.h"

namespace numi {

struct DrillQuestion {
    int groups = 1;     // boxes, the first factor
    int groupSize = 0;  // pictures in each box
    int product = 0;
    int picture = 1;    // which of the hundred pictures
};

// tableFactor 1..10 fixes the number of boxes; 0 draws it per question.
DrillQuestion DrawDrillQuestion(Random& rng, int tableFactor);
// The first product missed before (as WorkedSum wrote it) that this table asks, with a picture
// drawn anew; else a new question.
DrillQuestion DrawDrillQuestion(const std::vector<std::string>& missed, Random& rng, int tableFactor);
// "4+4+4=3·4=": the repeated sum and the product it stands for.
std::string WorkedSum(int groups, int groupSize);

}  // namespace numi
