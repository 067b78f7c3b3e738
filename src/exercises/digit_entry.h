#pragma once
#include <string>

namespace numi {

// An answer typed digit by digit with no "enter": it is judged as soon as as many digits have
// been typed as the right answer has. A 0 is judged at once (so a 0 typed first is the answer
// 0), except for the 0s of 100 after its 1.
class DigitEntry {
public:
    enum class Step { Wait, Judge };

    static int DigitsOf(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

    // A new question (or a new attempt at it).
    void Reset(int expected) {
        expected_ = expected;
        answerDigits_ = DigitsOf(expected);
        Clear();
    }
    void Clear() {
        typed_.clear();
        digitsLeft_ = answerDigits_;
    }
    // Adds the digit and says whether the answer is complete.
    Step Press(int digit) {
        bool more = digitsLeft_ > 1;
        bool hundred = digit == 0 && expected_ == 100 && digitsLeft_ == 2;
        typed_ += static_cast<char>('0' + digit);
        eraserWanted_ = more;
        --digitsLeft_;
        if (digit == 0) return hundred ? Step::Wait : Step::Judge;
        return more ? Step::Wait : Step::Judge;
    }
    // Nothing to erase before the first digit.
    bool CanErase() const { return digitsLeft_ != answerDigits_; }

    int Typed() const { return typed_.empty() ? 0 : std::stoi(typed_); }
    const std::string& TypedText() const { return typed_; }
    bool Right() const { return Typed() == expected_; }
    int Expected() const { return expected_; }
    int DigitsLeft() const { return digitsLeft_; }
    int AnswerDigits() const { return answerDigits_; }
    // After a digit of a longer answer the eraser is offered.
    bool EraserWanted() const { return eraserWanted_; }

private:
    int expected_ = 0;
    int answerDigits_ = 1;
    int digitsLeft_ = 1;
    bool eraserWanted_ = false;
    std::string typed_;
};

}  // namespace numi
