#pragma once
#include <deque>
#include <functional>

#include "toolkit/timer.h"

namespace numi {

class Application;

// The steps of an answer with the pauses between them, run by the one message pump's timers
// instead of by a handler that waits inside itself: while they run, input keeps arriving and the
// screen decides what to drop and what (leaving, the volumes) to act on at once.
class Flow {
public:
    Flow();
    ~Flow();
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;

    // A step run ms after the step before it (after now, when nothing waits). Steps added while a
    // step runs come right after that step, before what was already waiting, so that a step can
    // decide what follows it as a call would.
    Flow& Then(int ms, std::function<void()> step);
    // A step that runs again after as many ms as it returns, until it returns a negative number.
    Flow& Loop(int ms, std::function<int()> step);
    // What is left is dropped.
    void Cancel();
    // The step waiting now runs at the next chance, whatever was left of its pause.
    void Hurry();
    // Holds the waiting step's pause while something covers the screen, and goes on with what was
    // left of it.
    void Pause();
    void Resume();
    bool Running() const { return !steps_.empty() || inStep_; }
    // Checked before every step: when it says no (the screen is gone), what is left is dropped.
    std::function<bool()> Alive;
    // Called when the last step has run and nothing is left to wait for (not after Cancel).
    std::function<void()> Idle;

private:
    struct Step {
        int ms;
        std::function<int()> run;
    };
    void Add(Step step);
    void Fire();
    void Arm(int ms);

    Application* app_ = nullptr;
    std::deque<Step> steps_;
    Timer timer_;
    bool inStep_ = false;
    size_t insertAt_ = 0;
    // Cancel bumps it, so a running step that cancelled does not come back.
    unsigned generation_ = 0;
    bool paused_ = false;
    int pausedLeftMs_ = 0;
};

}  // namespace numi
