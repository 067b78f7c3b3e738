#include "exercises/run_score.h"

namespace numi {

void FirstAnswers::Answer(bool right, bool askedAgain, bool endsQuestion) {
    if (!tried_) {
        tried_ = true;
        firstRight_ = right;
    }
    if (!right || !endsQuestion) return;
    if (!askedAgain) {
        ++asked_;
        if (firstRight_) ++right_;
    }
    tried_ = false;
}

int StarsFor(int right, int asked) {
    if (asked <= 0 || right <= 0) return 0;
    int missed = asked - right;
    if (missed <= 0) return 3;
    // A fifth or less, counted in whole questions: 2 of 10, 8 of 40.
    if (missed * 5 <= asked) return 2;
    return 1;
}

}  // namespace numi
