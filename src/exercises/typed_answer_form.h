#pragma once
#include <array>
#include <memory>
#include <string>

#include "exercises/digit_entry.h"
#include "exercises/exercise_form.h"
#include "exercises/number_pad.h"

namespace numi {

// Where an exercise puts its ten digit buttons and its eraser.
struct DigitPadLayout {
    std::array<int, 10> x;  // digits 0..9
    int y;
    Rect eraser;
};

// An exercise answered by typing a number: ten digit buttons (and the number keys, the keypad
// and F1..F9), an eraser (and Backspace). Presses arriving while an answer is handled are dropped.
class TypedAnswerForm : public ExerciseForm {
public:
    TypedAnswerForm(std::string name, const DigitPadLayout& pad);
    std::unique_ptr<NumberPad> Digits;  // Btn_0 .. Btn_9
    SpeedButton* Btn_gumka;

    void FormKeyDown(SDL_Keycode key) override;
    const DigitEntry& Entry() const { return entry_; }

    // How the tables pace a worked sum, in ms.
    struct WorkingPauses {
        int beforeWorking;  // the praise alone, after a right answer
        int workingShown;   // the working in sight before anything else moves
        int afterWorking;   // then the creature walks
        int beforeSummary;
        int wrongShown;     // the correction, before the help that comes with it
    };

protected:
    void DigitPressed(int digit);
    void Btn_gumkaClick();
    // Shows the number typed so far, or "?" before the first digit.
    virtual void ShowTyped(const std::string& text) = 0;
    virtual void CheckAnswer() = 0;
    virtual void EscapePressed() { Btn_wyjscieClick(); }

    // A right answer whose working is then written out: the praise alone, the working, a while
    // to read it, the walk, the next question (or the summary).
    void ThenShowWorking(const WorkingPauses& pauses, std::function<void()> showWorking, std::function<void()> next);
    // A wrong answer's help after the correction: `help` shows what this mistake brings and says
    // whether that was the working, which then stays a while before the answer is asked again.
    void ThenHelpAfterWrong(const WorkingPauses& pauses, std::function<bool()> help);

    DigitEntry entry_;
};

}  // namespace numi
