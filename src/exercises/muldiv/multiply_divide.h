#pragma once
#include <memory>

#include "exercises/muldiv/table_questions.h"
#include "exercises/picture_boxes.h"
#include "exercises/typed_answer_form.h"

namespace numi {

// A written task of the tables, 3 · 4 = or 24 : 6 =, answered on the digit buttons. Help grows
// with the mistakes: the repeated sum beside the answer after the first, the task as boxes of
// pictures after the second.
class TForm_mnozenie_dzielenie : public TypedAnswerForm {
public:
    TForm_mnozenie_dzielenie();
    Label* Label_liczba;
    Label* Label_wyswietlacz;
    Label* Label_podpowiedz1;
    std::unique_ptr<PictureBoxes> Boxes;  // Panel1 .. Panel10 holding Image1 .. Image100
    Image* Image_tlo;

    void FormShow() override;
    const TableTask& Task() const { return task_; }
    int WrongTries = 0;

protected:
    void ShowTyped(const std::string& text) override { Label_wyswietlacz->SetCaption(text); }
    void CheckAnswer() override;

private:
    void NewQuestion();
    void ShowPictureHint();
    TableTask task_;
};

}  // namespace numi
