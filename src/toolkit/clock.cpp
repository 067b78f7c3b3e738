/*
 * Gives the program its time in two forms: one reads the machine's clocks and leaves waiting to
 * SDL, the other moves only when something waits on it. In the virtual form both the plain pause
 * and the idle wait lead to AdvanceTo, which delivers scheduled entries in time order on the way.
 */
#include "toolkit/clock.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <ctime>
#include <stdexcept>

namespace numi {

int64_t RealClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t RealClock::UnixSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void RealClock::SleepMs(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void RealClock::IdleUntil(int64_t deadlineMs) {
    // A screen at rest wakes the machine for nothing: events from other threads (the sound's)
    // wake SDL's wait themselves.
    if (deadlineMs == kForever) {
        SDL_WaitEvent(nullptr);
        return;
    }
    int64_t left = deadlineMs - NowMs();
    if (left <= 0) return;
    // The wait takes an int, so a deadline more than about 24.8 days off is cut short.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(left, std::numeric_limits<int>::max())));
}

void VirtualClock::AdvanceTo(int64_t t) {
    while (!scheduled_.empty() && scheduled_.begin()->first <= t) {
        int64_t at = scheduled_.begin()->first;
        // Copied out and erased before it runs: the call may schedule more entries or wait itself,
        // which enters this loop again.
        Entry entry = scheduled_.begin()->second;
        scheduled_.erase(scheduled_.begin());
        if (at > now_) now_ = at;
        if (entry.call) entry.call();
        else SDL_PushEvent(&entry.event);
    }
    if (t > now_) now_ = t;
}

void VirtualClock::SleepMs(int ms) {
    if (ms <= 0) return;
    struct Sleeping {
        int& depth;
        explicit Sleeping(int& d) : depth(d) { ++depth; }
        ~Sleeping() { --depth; }
    } sleeping{sleeping_};
    AdvanceTo(now_ + ms);
}

void VirtualClock::IdleUntil(int64_t deadlineMs) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (!scheduled_.empty() && scheduled_.begin()->first <= deadlineMs) {
        AdvanceTo(scheduled_.begin()->first);
        return;
    }
    if (deadlineMs == kForever) throw WaitingForever();
    AdvanceTo(deadlineMs);
}

}  // namespace numi
