#pragma once
#include <array>
#include <memory>

#include "exercises/muldiv/multiplication_questions.h"
#include "exercises/picture_slots.h"
#include "exercises/typed_answer_form.h"

namespace numi {

// Multiplication as repeated addition: boxes of equal numbers of pictures; the child types how
// many there are in all, and the worked sum appears after the first mistake and after each answer.
class TForm_mnozenie1 : public TypedAnswerForm {
public:
    TForm_mnozenie1();
    std::array<Panel*, 10> Panels;  // Panel1 .. Panel10
    std::array<std::unique_ptr<PictureSlots>, 10> Images;  // Image1 .. Image100, ten a box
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

// Where slot n (1..10) of a box lies: the middle row first, then outwards.
Point DrillSlotPlace(int slotInBox, bool firstBox);

}  // namespace numi
