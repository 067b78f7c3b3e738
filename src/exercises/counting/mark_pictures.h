#pragma once
#include <memory>

#include "exercises/counting/counting_questions.h"
#include "exercises/exercise_form.h"
#include "exercises/picture_rows.h"

namespace numi {

// Ordinal counting: in each of five rows of pictures the child marks the picture the left number
// points to (counting from the left) and the one the right number points to (from the right).
class TForm_zaznacz_rysunek1 : public ExerciseForm {
public:
    TForm_zaznacz_rysunek1();
    Label* Label_polecenie;
    std::unique_ptr<PictureRows> Rows;

    void FormShow() override;
    const MarkRowsTask& Task() const { return task_; }
    int MarksLeft = 0;

private:
    void Image_Click(int row, int column);
    void NewTask();
    // Whether the click is right; logs and gives feedback either way.
    bool JudgeMark(int row, int column);
    void EndOfTask();
    MarkRowsTask task_;
};

}  // namespace numi
