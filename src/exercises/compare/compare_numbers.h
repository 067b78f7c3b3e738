#pragma once
#include <memory>

#include "exercises/compare/compare_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/picture_field.h"
#include "exercises/sign_choice.h"

namespace numi {

// Two numbers with a "?" between them: the child says whether the left one is greater, equal or
// smaller. From the first mistake on a question both numbers are also shown as pictures in rows
// of ten.
class TForm_wiecej_mniej2 : public ExerciseForm {
public:
    TForm_wiecej_mniej2();
    Label* Label_liczba_lewa;
    Label* Label_znak1;
    Label* Label_liczba_prawa;
    std::unique_ptr<SignChoice> Signs;  // Btn_wiecej, Btn_rowne, Btn_mniej
    Panel* Panel_lewy;
    Panel* Panel_prawy;
    std::unique_ptr<PictureField> LeftField;   // Image1 .. Image100 in Panel_lewy
    std::unique_ptr<PictureField> RightField;  // Image101 .. Image200 in Panel_prawy
    Image* Image_tlo;

    void FormShow() override;
    const Comparison& Question() const { return question_; }
    int WrongTries = 0;

private:
    void NewQuestion();
    void ChooseSign(int button);
    // After the remark: the walk and the next comparison, or the question mark (and help) again.
    void GoOn(bool right);
    void ShowCountHint();
    int leftLimit_ = 10, rightLimit_ = 10;
    Comparison question_;
};

}  // namespace numi
