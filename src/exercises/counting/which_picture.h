#pragma once
#include <array>
#include <memory>

#include "exercises/counting/counting_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/number_pad.h"
#include "exercises/picture_rows.h"

namespace numi {

// The reverse of marking: one picture of each row is framed, and row by row the child answers
// its place counted from the left, then from the right, with the number buttons 1..10.
class TForm_ktory_obrazek : public ExerciseForm {
public:
    TForm_ktory_obrazek();
    Label* Label_polecenie;
    std::unique_ptr<PictureRows> Rows;
    std::unique_ptr<NumberPad> Numbers;  // Btn_1 .. Btn_10

    void FormShow() override;
    std::array<int, 5> MarkedColumn{};
    int QuestionStep = 0;

private:
    void Btn_Click(int number);
    void NewTask();
    void CheckAnswer(int typed);
    Label* AskedLabel(const WhichStep& step) const;
    void OpenQuestion();
};

}  // namespace numi
