#pragma once
#include <memory>

#include "exercises/addsub/add_subtract_questions.h"
#include "exercises/picture_hint.h"
#include "exercises/typed_answer_form.h"

namespace numi {

// Written sums and differences answered by typing the result; a wrong answer shows the numbers
// as rows of pictures (the subtracted ones crossed out).
class TForm_dodawanie_odejmowanie2 : public TypedAnswerForm {
public:
    TForm_dodawanie_odejmowanie2();
    Label* Label_wyrazenie;
    Label* Label_odpowiedz;
    std::unique_ptr<PictureHint> Hint;  // Image1 .. Image100, Image_skr_1 .. Image_skr_100

    void FormShow() override;

    const AddSubQuestion& Question() const { return question_; }
    int WrongTries = 0;

protected:
    void ShowTyped(const std::string& text) override { Label_odpowiedz->SetCaption(text); }
    void CheckAnswer() override;

private:
    void NewQuestion();
    AddSubQuestion question_;
};

// Picture slot k of the 10 x 10 grid, read in blocks of five.
Point AddSubSlotPlace(int k);

}  // namespace numi
