/*
 * Asks for the place of a framed picture in each of five rows, first counted from the left and
 * then from the right. NewTask frames one column per row and opens question 0; clicks and keys on
 * the number pad reach CheckAnswer, which fills in the asked label and either opens the next
 * question or closes the task. QuestionStep is the shared state: it tells which row and side are
 * asked, so it has to move on before OpenQuestion is called.
 */
#include "exercises/counting/which_picture.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kOpen{20, 159, 235};
constexpr Color kAnswered{231, 121, 25};
// A wrong number stays in sight before the "?" comes back; the answered rows before the walk.
constexpr int kWrongShownMs = 1000;
constexpr int kRowsShownMs = 1500;
constexpr int kBeforeSummaryMs = 10;

NumberPadLayout NumberButtons() {
    NumberPadLayout layout;
    layout.first = 1;
    layout.last = 10;
    // Numbers 1..5 lie in the upper row and 6..10 in the lower one. Number 7 takes lower[7 - 6],
    // which puts it at left 264, top 460.
    layout.place = [](int n) {
        static const int upper[5] = {228, 300, 373, 445, 517}, lower[5] = {192, 264, 336, 409, 481};
        return n <= 5 ? Rect{upper[n - 1], 404, 57, 49} : Rect{lower[n - 6], 460, 57, 49};
    };
    return layout;
}

}  // namespace

TForm_ktory_obrazek::TForm_ktory_obrazek() : ExerciseForm("Form_ktory_obrazek") {
    Rows = std::make_unique<PictureRows>(this, 88);
    Numbers = std::make_unique<NumberPad>(this, NumberButtons(), [this](int n) { Btn_Click(n); });
    SetAnswerKeys([this](SDL_Keycode key) { return Numbers->HandleKey(key); });
    Label_polecenie = Add<Label>("Label_polecenie", Rect{52, 13, 749, 19});
    Label_polecenie->SetFont(Font{"Tahoma", 16, false, colors::Silver});
    Label_polecenie->SetAlignment(Align::Center);
    Label_polecenie->SetTransparent(true);
    Label_komentarz->SetBounds({80, 48, 625, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
}

void TForm_ktory_obrazek::FormShow() {
    StartRun("p6", CurrentSettings().QuestionCount / 5, true, Label_polecenie);
    Label_polecenie->SetFontColor(colors::Silver);
    Label_komentarz->SetCaption("");
    SetColor(colors::Black);
    NewTask();
}

void TForm_ktory_obrazek::NewTask() {
    ProgramServices& services = Services();
    QuestionStep = 0;
    SeedRandom();
    Rows->NewPictures(services.Rng);
    for (int r = 0; r < PictureRows::kRows; ++r) {
        Rows->Label_lewy[r]->SetCaption("");
        Rows->Label_prawy[r]->SetCaption("");
    }
    Rows->Image_strzalka2->SetVisible(false);
    OpenQuestion();
    SeedRandom();
    for (int r = 1; r <= PictureRows::kRows; ++r) {
        // The remainder brings the draw into 1..10: a draw of 37 gives column 8. The column is
        // kept because both questions of the row are judged against it.
        MarkedColumn[r - 1] = services.Rng.Next() % 10 + 1;
        Rows->Frame(r, MarkedColumn[r - 1])->SetVisible(true);
    }
}

// Rows count from 1 and the label arrays from 0. Step 7 asks row 4 from the right, which is
// Label_prawy[3].
Label* TForm_ktory_obrazek::AskedLabel(const WhichStep& step) const {
    return (step.fromLeft ? Rows->Label_lewy : Rows->Label_prawy)[step.row - 1];
}

// The arrow over the side that is asked, and "?" in light blue where the answer goes.
void TForm_ktory_obrazek::OpenQuestion() {
    WhichStep step = WhichQuestion(QuestionStep);
    Rows->Image_strzalka1->SetVisible(step.fromLeft);
    Rows->Image_strzalka2->SetVisible(!step.fromLeft);
    AskedLabel(step)->SetFontColor(kOpen);
    AskedLabel(step)->SetCaption("?");
}

void TForm_ktory_obrazek::Btn_Click(int number) {
    if (!TakeAnswer(number)) return;
    CheckAnswer(number);
}

void TForm_ktory_obrazek::CheckAnswer(int typed) {
    WhichStep step = WhichQuestion(QuestionStep);
    Label* asked = AskedLabel(step);
    asked->SetCaption(std::to_string(typed));
    // The same frame has two answers: column 3 is the third from the left but the eighth from the
    // right, 11 - 3.
    int expected = WhichAnswer(MarkedColumn[step.row - 1], step.fromLeft);
    std::string task = std::to_string(expected), answer = std::to_string(typed);
    if (typed != expected) {
        AnswerWrong(task, answer);
        // QuestionStep has not moved, so the label captured here is still the one being asked when
        // its "?" returns.
        Then(kWrongShownMs, [asked] { asked->SetCaption("?"); });
        return;
    }
    Praise(task, answer);
    asked->SetFontColor(kAnswered);
    // Steps 0..8 have a successor; step 9, row 5 from the right, is the last of the task.
    if (QuestionStep < 9) {
        ++QuestionStep;
        OpenQuestion();
        LogAnswerLine(task, answer, true);
        return;
    }
    // The last question is asked from the right, so only this arrow is still showing.
    Rows->Image_strzalka2->SetVisible(false);
    LogAnswerLine(task, answer, true);
    TaskDone();
    // An empty step that only keeps the answered rows in view.
    Then(kRowsShownMs, [] {});
    ThenWalkCreature();
    ThenNextOrFinish([this] { NewTask(); }, kBeforeSummaryMs);
}

}  // namespace numi
