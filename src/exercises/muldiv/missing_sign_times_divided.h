#pragma once
#include <memory>
#include <vector>

#include "exercises/exercise_form.h"
#include "exercises/muldiv/table_questions.h"
#include "exercises/sign_choice.h"

namespace numi {

// An equation without its sign, 18 ? 3 = 6: the child chooses times or divided. Where both make
// it true (a 1 on the right, a 0 on the left) either is right.
class TForm_brakujacy_znak2 : public ExerciseForm {
public:
    TForm_brakujacy_znak2();
    Image* Image_tlo;
    Label* Label_liczba1;
    Label* Label_znak;
    Label* Label_liczba2;
    Label* Label1;
    Label* Label_liczba_wynik;
    std::unique_ptr<SignChoice> Signs;  // Btn_mnozenie, Btn_dzielenie

    void FormShow() override;
    const TimesDividedEquation& Equation() const { return equation_; }

private:
    void ChooseSign(int sign);
    void CheckAnswer(TimesDivided chosen);
    void NewQuestion();
    void ShowQuestionMark();
    TimesDividedEquation equation_;
};

// The keys of times and divided: the keypad's * and /, the 8 that carries *, and the keys that
// carry the signs' look-alikes: "." for the dot, "/" and ";" (which carries ":") for divided.
std::vector<SignButton> TimesDividedButtons();

}  // namespace numi
