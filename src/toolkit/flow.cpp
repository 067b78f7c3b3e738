/*
 * Runs queued steps one at a time from a single timer. Add arms the timer when a step enters an
 * empty queue; after that Fire takes the front step, runs it, puts a loop back if it asks for
 * another turn, and arms the timer for the next. Pauses therefore count from the end of the
 * previous step. While a step runs, the other methods leave arming to Fire.
 */
#include "toolkit/flow.h"

#include <algorithm>

#include "toolkit/application.h"

namespace numi {

Flow::Flow() { timer_.OnTimer = [this] { Fire(); }; }

Flow::~Flow() {
    timer_.SetEnabled(false);
    // Only the application this flow registered with is told, and only while it still exists.
    if (app_ && Application::Exists() && &Application::Get() == app_) app_->RemoveFlow(this);
}

Flow& Flow::Then(int ms, std::function<void()> step) {
    // The negative result tells Fire not to queue the step again.
    Add({ms, [step = std::move(step)] {
             step();
             return -1;
         }});
    return *this;
}

Flow& Flow::Loop(int ms, std::function<int()> step) {
    Add({ms, std::move(step)});
    return *this;
}

void Flow::Add(Step step) {
    if (!app_) {
        app_ = &Application::Get();
        app_->AddFlow(this);
    }
    step.ms = std::max(step.ms, 0);
    if (inStep_) {
        // Advancing insertAt_ keeps the order: adding A then B before a waiting C gives A, B, C.
        steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(insertAt_++), std::move(step));
        return;
    }
    steps_.push_back(std::move(step));
    if (steps_.size() == 1 && !paused_) Arm(steps_.front().ms);
}

void Flow::Arm(int ms) {
    timer_.SetEnabled(false);
    timer_.SetInterval(ms);
    timer_.SetEnabled(true);
}

void Flow::Fire() {
    timer_.SetEnabled(false);
    if (steps_.empty() || paused_) return;
    if (Alive && !Alive()) {
        Cancel();
        return;
    }
    // Taken out of the queue first, so the step may cancel or add steps without destroying the
    // function being run.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    unsigned generation = generation_;
    inStep_ = true;
    insertAt_ = 0;
    int again = -1;
    try {
        again = step.run();
    } catch (...) {
        // An error ends the answer's steps: what was left was built on the step that failed.
        inStep_ = false;
        Cancel();
        throw;
    }
    inStep_ = false;
    // A step that cancelled does not come back; what it added after cancelling still runs.
    if (again >= 0 && generation == generation_)
        steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(insertAt_), Step{again, std::move(step.run)});
    if (!steps_.empty() && !paused_) Arm(steps_.front().ms);
    else if (steps_.empty() && Idle) Idle();
}

void Flow::Cancel() {
    ++generation_;
    steps_.clear();
    // A step that cancels and then adds must insert at the front of the emptied queue, not past
    // its end.
    insertAt_ = 0;
    paused_ = false;
    timer_.SetEnabled(false);
}

void Flow::Hurry() {
    if (steps_.empty() || inStep_) return;
    steps_.front().ms = 0;
    if (paused_) pausedLeftMs_ = 0;
    else Arm(0);
}

void Flow::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedLeftMs_ = 0;
    if (timer_.Enabled() && Application::Exists()) {
        int64_t left = timer_.due - Application::Get().GetClock().NowMs();
        // Due at 1500 with the clock at 1200 leaves 300; an overdue step leaves 0.
        pausedLeftMs_ = static_cast<int>(std::max<int64_t>(left, 0));
    }
    timer_.SetEnabled(false);
}

void Flow::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (!steps_.empty() && !inStep_) Arm(pausedLeftMs_);
}

}  // namespace numi
