#pragma once
#include <cstdint>

namespace numi {

// The one pseudo-random generator of the program: a linear congruential generator with a 32-bit
// state, state = state * 22695477 + 1 (mod 2^32), each draw returning bits 16..30 of the new state.
// Exercises reseed from the clock at every question, so the exact sequence is part of behaviour:
// two questions begun within the same second repeat their draws.
class Random {
public:
    void SetState(uint32_t state) { state_ = state; }
    uint32_t State() const { return state_; }

    // 0..32767
    int Next() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // The state becomes the time in whole seconds, then one value is drawn and dropped.
    void Seed(uint32_t unixSeconds) {
        state_ = unixSeconds;
        Next();
    }
    int From1To(int k) { return Next() % k + 1; }
    int From0To(int k) { return Next() % (k + 1); }

private:
    uint32_t state_ = 0;
};

}  // namespace numi
