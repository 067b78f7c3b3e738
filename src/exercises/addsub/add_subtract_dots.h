#pragma once
#include <memory>

#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/number_pad.h"
#include "exercises/picture_slots.h"

namespace numi {

// Sums and differences of dot cards answered with the buttons 0..10. A right answer turns the
// question mark into the result card and counts that many pictures; repeated wrong answers show
// the result card, then leave only the right button.
class TForm_dodawanie_odejmowanie1 : public ExerciseForm {
public:
    TForm_dodawanie_odejmowanie1();
    Image* Image_tlo;
    Image* Image_kwadrat1;
    Label* StaticText_operator;
    Image* Image_kwadrat2;
    Label* StaticText_rowna_sie;
    Image* Image_kwadrat3;
    std::unique_ptr<PictureSlots> Rewards;  // Image1 .. Image10
    std::unique_ptr<PictureSlots> Numbers;  // Image_nr0 .. Image_nr10
    std::unique_ptr<NumberPad> Answers;     // Btn_0 .. Btn_10

    void FormShow() override;

    const DotQuestion& Question() const { return question_; }
    int WrongTries = 0;
    int HintStage = 0;

private:
    void Btn_Click(int number);
    void CheckAnswer(int typed);
    void NewQuestion();
    void ShowReward();
    DotQuestion question_;
};

}  // namespace numi
