#pragma once
#include <array>
#include <memory>
#include <vector>

#include "exercises/compare/compare_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/picture_field.h"
#include "exercises/sign_choice.h"

namespace numi {

// Two fields of scattered pictures: the child says whether the left one holds more, as many or
// fewer. After a right answer the counts and the sign are written under the fields.
class TForm_wiecej_mniej : public ExerciseForm {
public:
    TForm_wiecej_mniej();
    Bevel* Ramka2;  // the left field
    Bevel* Ramka1;  // the right field
    std::unique_ptr<PictureField> LeftField;   // Image1 .. Image100
    std::unique_ptr<PictureField> RightField;  // Image101 .. Image200
    Label* Label_znak1;
    Label* Label_liczba_lewa;
    Label* Label_znak2;
    Label* Label_liczba_prawa;
    std::unique_ptr<SignChoice> Signs;  // Btn_wiecej, Btn_rowne, Btn_mniej
    Image* Image_tlo;

    void FormShow() override;
    const Comparison& Question() const { return question_; }

private:
    void NewQuestion();
    void ChooseSign(int button);
    // After the remark: the walk and the next comparison, or the question mark (and help) again.
    void GoOn(bool right);
    int leftLimit_ = 10, rightLimit_ = 10;
    Comparison question_;
};

// The three sign buttons of the compare screens, left to right ">", "=", "<", at the given row
// and columns; the arrows point at the smaller side (left arrow ">", right arrow "<", down "="),
// and the keys that carry the signs choose them too.
std::vector<SignButton> CompareSignButtons(int y, const std::array<int, 3>& xs);
// The sign a button of CompareSignButtons (1-based) stands for.
CompareSign CompareSignOfButton(int button);

}  // namespace numi
