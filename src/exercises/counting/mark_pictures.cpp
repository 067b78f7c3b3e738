/*
 * Asks the child to mark, in five rows, the pictures that a left and a right number point to.
 * NewTask draws the numbers and sets MarksLeft; each accepted click goes through JudgeMark, which
 * logs it and lowers MarksLeft when right, and then through EndOfTask. The task closes once
 * MarksLeft is zero, and the next one is queued behind the creature's walk.
 */
#include "exercises/counting/mark_pictures.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"
#include "services/sound.h"

namespace numi {
namespace {

// The last marks stay in sight before the creature walks.
constexpr int kMarksShownMs = 1000;
constexpr int kBeforeSummaryMs = 10;

// Rows 1, 3, 5 orange and 2, 4 light blue, on both sides.
Color RowColour(int row) { return row % 2 == 1 ? Color{231, 121, 25} : Color{20, 159, 235}; }

}  // namespace

TForm_zaznacz_rysunek1::TForm_zaznacz_rysunek1()
    : ExerciseForm("Form_zaznacz_rysunek1") {
    Rows = std::make_unique<PictureRows>(this, 128);
    Rows->SetOnClick([this](int row, int column) { Image_Click(row, column); });
    for (int r = 1; r <= PictureRows::kRows; ++r) {
        Rows->Label_lewy[r - 1]->SetFontColor(RowColour(r));
        Rows->Label_prawy[r - 1]->SetFontColor(RowColour(r));
    }
    Label_polecenie = Add<Label>("Label_polecenie", Rect{55, 8, 725, 40});
    Label_polecenie->SetFont(Font{"Arial", 16, false, colors::Silver});
    Label_polecenie->SetAlignment(Align::Center);
    Label_polecenie->SetWordWrap(true);
    Label_polecenie->SetTransparent(true);
    Label_komentarz->SetBounds({40, 56, 689, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
}

void TForm_zaznacz_rysunek1::FormShow() {
    Label_komentarz->SetCaption("");
    // Whole-number division: a QuestionCount of 12 passes 2.
    StartRun("p4", CurrentSettings().QuestionCount / 5, true, Label_polecenie);
    // The instruction keeps its own colour; only the remark label turns yellow and red.
    Label_polecenie->SetFontColor(colors::Silver);
    SetColor(colors::Black);
    NewTask();
}

void TForm_zaznacz_rysunek1::NewTask() {
    ProgramServices& services = Services();
    SeedRandom();
    task_ = DrawMarkRows(services.Rng);
    MarksLeft = task_.marks;
    for (int r = 1; r <= PictureRows::kRows; ++r) {
        Rows->Label_lewy[r - 1]->SetCaption(std::to_string(task_.left[r - 1]));
        Rows->Label_prawy[r - 1]->SetCaption(std::to_string(task_.right[r - 1]));
    }
    Rows->NewPictures(services.Rng);
}

void TForm_zaznacz_rysunek1::Image_Click(int row, int column) {
    // Row and column are packed into one number that differs for each picture: row 3, column 7
    // gives 307, and column 10 still stays below the next hundred.
    if (!TakeAnswer(row * 100 + column)) return;
    if (JudgeMark(row, column)) {
        Rows->Frame(row, column)->SetVisible(true);
        // A marked picture is disabled because a second right mark on it would lower MarksLeft
        // again and end the task too early.
        Rows->Picture(row, column)->SetEnabled(false);
    }
    EndOfTask();
}

bool TForm_zaznacz_rysunek1::JudgeMark(int row, int column) {
    std::string task = MarkRowText(task_, row);
    if (!IsMarked(task_, row, column)) {
        AnswerWrong(task, std::to_string(column));
        return false;
    }
    // The log writes the place as the child counted it: from the right for the right number.
    int counted = column == task_.fromLeftColumn[row - 1] ? 11 - column : column;
    // A sum of 11 means both numbers point to one picture: left 3 and right 8 both mean column 3.
    // That single click answers both, so two lines are logged but only one mark is used up. With
    // left 3 and right 4, a click on column 7 is logged as 4.
    if (task_.left[row - 1] + task_.right[row - 1] == 11) {
        LogAnswerLine(task, std::to_string(task_.left[row - 1]), true);
        LogAnswerLine(task, std::to_string(task_.right[row - 1]), true);
    } else {
        LogAnswerLine(task, std::to_string(counted), true);
    }
    --MarksLeft;
    Praise(task, std::to_string(column));
    return true;
}

void TForm_zaznacz_rysunek1::EndOfTask() {
    // Called after wrong clicks too; the task stays open while marks are missing.
    if (MarksLeft != 0) return;
    TaskDone();
    // The empty step does no work and only holds the marks in sight.
    Then(kMarksShownMs, [] {});
    ThenWalkCreature();
    ThenNextOrFinish([this] { NewTask(); }, kBeforeSummaryMs);
}

}  // namespace numi
