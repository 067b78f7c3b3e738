#pragma once
#include <array>
#include <memory>

#include "exercises/muldiv/multiplication_questions.h"
#include "exercises/picture_boxes.h"
#include "exercises/typed_answer_form.h"

namespace numi {

// Multiplication as repeated addition: boxes of equal numbers of pictures; the child types how
// many there are in all, and the worked sum appears after the first mistake and after each answer.
class TForm_mnozenie1 : public TypedAnswerForm {
public:
    TForm_mnozenie1();
    std::unique_ptr<PictureBoxes> Boxes;  // Panel1 .. Panel10 holding Image1 .. Image100
    Label* Label_dzialanie;
    Label* Label_wyswietlacz;
    Image* Image_tlo;

    void FormShow() override;
    const DrillQuestion& Question() const { return question_; }
    int WrongTries = 0;

protected:
    void ShowTyped(const std::string& text) override { Label_wyswietlacz->SetCaption(text); }
    void CheckAnswer() override;

private:
    void NewQuestion();
    void ShowWorkedSum();
    DrillQuestion question_;
};

// The tables' pacing of an answer and its worked sum.
constexpr TypedAnswerForm::WorkingPauses kTablePauses{500, 1000, 1500, 0, 1000};

// Where slot n (1..10) of a box lies: the middle row first, then outwards.
Point DrillSlotPlace(int slotInBox, bool firstBox);

}  // namespace numi
