#pragma once
#include <memory>

#include "exercises/picture_slots.h"
#include "exercises/typed_answer_form.h"

namespace numi {

// Up to forty copies of one picture to count; after the second wrong answer to a task the
// pictures are counted aloud, one frame and one spoken number at a time.
class TForm_liczenie_1_10 : public TypedAnswerForm {
public:
    TForm_liczenie_1_10();
    Image* Image_tlo;
    std::unique_ptr<PictureSlots> Slots;         // Image1 .. Image40
    std::unique_ptr<PictureSlots> Frames;        // Image_ramka1 .. Image_ramka40
    Label* Label_wyswietlacz;
    Label* Label_podpowiedz;

    void FormShow() override;
    // From the "?" after the second wrong answer to the end of the count: Escape and a click on
    // the background hurry it then.
    bool HintRunning() const { return hintRunning_; }

    int PictureCount = 0;
    int WrongTries = 0;
    int HintTickMs = 10;
    bool StopHint = false;

protected:
    void ShowTyped(const std::string& text) override { Label_wyswietlacz->SetCaption(text); }
    void CheckAnswer() override;
    void EscapePressed() override;
    void Btn_wyjscieClick() override;

private:
    void NewTask();
    void CountAloud();
    // A click on the background while the pictures are counted aloud hurries the count.
    void Image_tloClick();
    void Hurry();
    bool hintRunning_ = false;
    // The numbers are being said (the pauses before them are not the count's to cut).
    bool counting_ = false;
    int hintNumber_ = 0;
};

// Picture k (1..40): four rows of ten in blocks of five by two.
Point CountingSlotPlace(int k);

}  // namespace numi
