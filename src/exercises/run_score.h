#pragma once
#include <cstdint>

namespace numi {

// The questions of a run answered right at the first try, out of all it asked. A question stays
// until it is answered right: the right answer ends it, the wrong ones before it only spoil its
// first try. A question asked again later in the run (a mistake that comes back) was counted the
// first time and counts no more. A question that takes several right answers (every tile that
// makes a number) ends with the last of them; its first try is its first answer.
class FirstAnswers {
public:
    void Answer(bool right, bool askedAgain, bool endsQuestion = true);
    int Asked() const { return asked_; }
    int Right() const { return right_; }

private:
    int asked_ = 0, right_ = 0;
    bool tried_ = false, firstRight_ = false;
};

// Stars for a run: 3 with no question missed at the first try, 2 with at most a fifth missed,
// else 1 when at least one was right at once, 0 when none was.
int StarsFor(int right, int asked);

}  // namespace numi
