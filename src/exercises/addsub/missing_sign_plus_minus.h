#pragma once
#include <memory>

#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/picture_hint.h"
#include "exercises/sign_choice.h"

namespace numi {

// An equation without its sign, 12 ? 5 = 7: the child chooses plus or minus. A wrong choice
// shows the right operation as rows of pictures.
class TForm_brakujacy_znak1 : public ExerciseForm {
public:
    TForm_brakujacy_znak1();
    Label* Label_liczba1;
    Label* Label_znak;
    Label* Label_liczba2;
    Label* Label1;
    Label* Label_liczba_wynik;
    std::unique_ptr<SignChoice> Signs;  // Btn_plus, Btn_minus
    std::unique_ptr<PictureHint> Hint;  // Image1 .. Image100, Image_skr_1 .. Image_skr_100
    Image* Image_tlo;

    void FormShow() override;

    const SignEquation& Equation() const { return equation_; }
    int WrongTries = 0;

private:
    void ChooseSign(int sign);
    void CheckAnswer(Sign chosen);
    void NewQuestion();
    SignEquation equation_;
};

// The keys that choose plus and minus: the keypad's, and the main keyboard's - and = (the key
// that carries +).
std::vector<SignButton> PlusMinusButtons();

}  // namespace numi
