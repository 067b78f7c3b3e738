#pragma once
#include <array>
#include <string>

#include "exercises/digit_entry.h"
#include "exercises/exercise_form.h"

namespace numi {

// Where an exercise puts its ten digit buttons and its eraser.
struct DigitPadLayout {
    std::array<int, 10> x;  // digits 0..9
    int y;
    Rect eraser;
};

// An exercise answered by typing a number: ten digit buttons (and the number keys, the keypad
// and F1..F9), an eraser (and Backspace), and a busy flag that drops presses arriving while an
// answer is being handled, which can happen because answering processes messages.
class TypedAnswerForm : public ExerciseForm {
public:
    TypedAnswerForm(std::string name, const DigitPadLayout& pad);
    std::array<SpeedButton*, 10> Btn_digit;
    SpeedButton* Btn_gumka;

    void FormKeyDown(SDL_Keycode key) override;

    bool InputBusy = false;
    const DigitEntry& Entry() const { return entry_; }

protected:
    void DigitPressed(int digit);
    void EraserPressed();
    // Shows the number typed so far, or "?" before the first digit.
    virtual void ShowTyped(const std::string& text) = 0;
    virtual void CheckAnswer() = 0;
    virtual void EscapePressed() { Btn_wyjscieClick(); }

    DigitEntry entry_;
};

// Sets a flag for as long as it lives, so that no error can leave an exercise locked.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace numi
