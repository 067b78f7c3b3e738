#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace numi {

// Time as the program sees it. The real clock sleeps in SDL's event wait, so a pause that keeps
// handling input costs no CPU; the virtual clock lets tests run a whole exercise, with input
// arriving in the middle of its pauses, in no real time.
// Thrown by the virtual clock when the program would wait for input that no test scheduled.
class WaitingForever : public std::logic_error {
public:
    WaitingForever() : std::logic_error("virtual clock: waiting for input that was never scheduled") {}
};

class Clock {
public:
    static constexpr int64_t kForever = std::numeric_limits<int64_t>::max();
    virtual ~Clock() = default;
    virtual int64_t NowMs() = 0;
    virtual int64_t UnixSeconds() = 0;
    // A plain pause: input that arrives stays queued until later.
    virtual void SleepMs(int ms) = 0;
    // Returns when input is waiting or the deadline has come, whichever is first.
    virtual void IdleUntil(int64_t deadlineMs) = 0;
};

class RealClock : public Clock {
public:
    int64_t NowMs() override;
    int64_t UnixSeconds() override;
    void SleepMs(int ms) override;
    void IdleUntil(int64_t deadlineMs) override;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(int64_t unixSeconds = 1700000000) : epoch_(unixSeconds) {}
    int64_t NowMs() override { return now_; }
    int64_t UnixSeconds() override { return epoch_ + now_ / 1000; }
    void SleepMs(int ms) override;
    // With nothing scheduled and no deadline the program would wait for a person forever: in a
    // test that is a hang, so it throws instead.
    void IdleUntil(int64_t deadlineMs) override;

    // Input that a person gives at a later moment; it enters SDL's queue when time reaches it.
    void Schedule(int64_t atMs, const SDL_Event& e) { scheduled_.emplace(atMs, Entry{e, nullptr}); }
    // A look at the program at a later moment (what a person would see then); it runs when time
    // reaches it, wherever the program is waiting.
    void ScheduleCall(int64_t atMs, std::function<void()> call) { scheduled_.emplace(atMs, Entry{{}, std::move(call)}); }
    size_t PendingScheduled() const { return scheduled_.size(); }
    // Inside a plain pause, where a real clock would hold every input until it ends.
    bool InPlainSleep() const { return sleeping_ > 0; }

private:
    struct Entry {
        SDL_Event event;
        std::function<void()> call;
    };
    void AdvanceTo(int64_t t);
    int64_t now_ = 0;
    int64_t epoch_;
    int sleeping_ = 0;
    std::multimap<int64_t, Entry> scheduled_;
};

}  // namespace numi
