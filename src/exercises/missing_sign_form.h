#pragma once
#include <memory>
#include <string>
#include <vector>

#include "exercises/exercise_form.h"
#include "exercises/sign_choice.h"

namespace numi {

// An equation without its sign, A ? B = C: the child picks one of the signs, sees it in its place
// for a moment, and it is judged; a right sign walks the creature on to the next equation, a wrong
// one comes back as "?". Each screen gives its signs and their keys, its layout, how it draws an
// equation and which signs make it true, and the help that comes with a first mistake.
class MissingSignForm : public ExerciseForm {
public:
    MissingSignForm(std::string name, std::string instruction);
    Label* Label_liczba1;
    Label* Label_znak;
    Label* Label_liczba2;
    Label* Label1;
    Label* Label_liczba_wynik;
    std::unique_ptr<SignChoice> Signs;
    int WrongTries = 0;

    void FormShow() override;
    // "5 ? 3 = 8", the equation with its gap.
    std::string StatedQuestion() const override;

protected:
    struct Numbers {
        int left, right, result;
    };
    // Called by the screen's constructor once its labels are placed.
    void MakeSigns(std::vector<SignButton> signs);
    // A new equation, drawn from the freshly seeded generator, or the first of `missed` (questions
    // coming back, as StatedQuestion wrote them) that this screen can ask.
    virtual Numbers DrawEquation(const std::vector<std::string>& missed) = 0;
    virtual bool Fits(int sign) const = 0;
    // The chosen sign written in its place.
    virtual void ShowSign(int sign) = 0;
    virtual void ShowQuestionMark() { Label_znak->SetCaption("?"); }
    virtual void HelpAfterFirstMistake() {}
    virtual void ClearHelp() {}

private:
    void NewQuestion();
    void ChooseSign(int sign);
    // After the remark: the next equation, or the help and the question mark again.
    void GoOn(bool right);
    std::string instruction_;
    Numbers shown_{0, 0, 0};
};

}  // namespace numi
