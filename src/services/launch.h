#pragma once

namespace numi {

// What a launcher button asks of the exercise it opens. The ranges and zero switches beside the
// buttons are the parent's settings, read by the exercise when it starts.
enum class Operation { Addition, Subtraction, Multiplication, Division };

struct Launch {
    Operation operation = Operation::Addition;
    // Both operations of the pair (plus and minus, times and divided), drawn question by question.
    bool mixed = false;
    // The one factor (or divisor) of a table; 0 for any.
    int factor = 0;
};

}  // namespace numi
