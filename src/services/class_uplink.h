#pragma once
#include <cstdint>
#include <string>

namespace numi {

// What the sender last found, for the class page.
struct UplinkState {
    bool looked = false;    // false until the first try ended
    int64_t waiting = 0;    // answers here that the server does not have yet
    std::string problem;    // the last failure's words (no password in them), empty once a batch went
};

// The answers' way to the class server, as the screens see it: started by the program when the
// settings name a class server (classroom/ does the sending), absent otherwise.
class ClassUplink {
public:
    virtual ~ClassUplink() = default;
    // Answers kept here that the server does not have yet (0 while the thread has not looked).
    virtual int64_t Waiting() const = 0;
    // An answer or a run's end was just kept: send it soon rather than at the next idle look.
    virtual void AnswerKept() = 0;
    virtual UplinkState State() const = 0;
};

}  // namespace numi
