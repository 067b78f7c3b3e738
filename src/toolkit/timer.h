#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

// A timer on the message pump.

// A repeating timer owned by a form; it fires from the message pump, never from another thread.
class Timer {
public:
    explicit Timer(int intervalMs = 1000) : interval_(intervalMs) {}
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetEnabled(bool e);
    bool Enabled() const { return enabled_; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    std::function<void()> OnTimer;

    // --- used by the application ---
    int64_t due = 0;
    bool firing = false;

private:
    int interval_;
    bool enabled_ = false;
};

}  // namespace numi
