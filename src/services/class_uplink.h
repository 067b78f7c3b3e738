#pragma once
#include <cstdint>
#include <string>

namespace numi {

// The answers' way to the class server, as the screens see it: started by the program when the
// settings name a class server (classroom/ does the sending), absent otherwise.
class ClassUplink {
public:
    virtual ~ClassUplink() = default;
    // Answers kept here that the server does not have yet (0 while the thread has not looked).
    virtual int64_t Waiting() const = 0;
};

}  // namespace numi
