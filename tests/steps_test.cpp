// The steps of an answer on the pump's timers, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "toolkit/flow.h"

namespace numi {
namespace {

struct StepsRun {
    test::HeadlessApp h;
    Flow flow;
    std::vector<std::string> seen;
    void Mark(const std::string& what) { seen.push_back(what + "@" + std::to_string(h.clock().NowMs())); }
};

// Each pause counts from the step before; a step's own steps come before those already waiting;
// a loop comes back after what it returns.
TEST(StepsTest, StepsRunInOrderAfterTheirPauses) {
    StepsRun r;
    r.flow.Then(100, [&] {
        r.Mark("a");
        r.flow.Then(50, [&] { r.Mark("a1"); });
    });
    r.flow.Then(200, [&] { r.Mark("b"); });
    int left = 3;
    r.flow.Loop(10, [&] {
        r.Mark("loop");
        return --left > 0 ? 20 : -1;
    });
    EXPECT_TRUE(r.flow.Running());
    r.h.app().Settle();
    EXPECT_FALSE(r.flow.Running());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"a@100", "a1@150", "b@350", "loop@360", "loop@380", "loop@400"}));
}

// Cancelled, nothing more runs (not even a loop that asked to come back); hurried, the waiting step
// runs at once; paused, its pause is held and goes on with what was left.
TEST(StepsTest, CancelHurryAndPause) {
    {
        StepsRun r;
        r.flow.Loop(100, [&] {
            r.Mark("loop");
            r.flow.Cancel();
            r.flow.Then(10, [&] { r.Mark("after"); });  // added after cancelling: still runs
            return 100;
        });
        r.flow.Then(100, [&] { r.Mark("dropped"); });
        r.h.app().Settle();
        EXPECT_EQ(r.seen, (std::vector<std::string>{"loop@100", "after@110"}));
    }
    {
        StepsRun r;
        r.flow.Then(1000, [&] { r.Mark("hurried"); });
        r.h.At(100, [&] { r.flow.Hurry(); });
        r.h.app().Settle();
        EXPECT_EQ(r.seen, (std::vector<std::string>{"hurried@100"}));
    }
    {
        StepsRun r;
        r.flow.Then(1000, [&] { r.Mark("resumed"); });
        r.h.At(300, [&] { r.flow.Pause(); });
        r.h.At(5000, [&] { r.flow.Resume(); });
        r.h.app().Settle();
        EXPECT_EQ(r.seen, (std::vector<std::string>{"resumed@5700"}));
    }
}

// What the steps' owner says is gone takes what is left with it.
TEST(StepsTest, StepsOfAScreenThatWentAreDropped) {
    StepsRun r;
    bool alive = true;
    r.flow.Alive = [&] { return alive; };
    r.flow.Then(100, [&] { r.Mark("first"); });
    r.flow.Then(100, [&] { r.Mark("second"); });
    r.h.At(150, [&] { alive = false; });
    r.h.app().Settle();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"first@100"}));
    EXPECT_FALSE(r.flow.Running());
}

}  // namespace
}  // namespace numi
