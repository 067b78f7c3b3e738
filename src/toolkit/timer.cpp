/*
 * Enters a timer with the application when it is enabled and withdraws it when disabled or
 * destroyed, provided the application exists.
 */
#include "toolkit/timer.h"



#include "toolkit/application.h"

namespace numi {

Timer::~Timer() {
    if (enabled_ && Application::Exists()) Application::Get().RemoveTimer(this);
}

void Timer::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!Application::Exists()) return;
    if (e) Application::Get().AddTimer(this);
    else Application::Get().RemoveTimer(this);
}

// A running timer goes to AddTimer again without RemoveTimer, so AddTimer must accept repeats.
void Timer::SetInterval(int ms) {
    interval_ = ms;
    if (enabled_ && Application::Exists()) Application::Get().AddTimer(this);
}

}  // namespace numi
