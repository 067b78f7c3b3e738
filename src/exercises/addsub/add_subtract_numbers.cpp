/*
 * Runs the exercise with written sums and differences, where the result is typed. NewQuestion
 * picks a question, shows it and hands its answer to entry_, which collects the digits; ShowTyped
 * puts them in the place of the question mark. CheckAnswer then either queues the next question or
 * clears the entry and, after the first mistake only, draws the numbers as pictures. The question,
 * the entry and WrongTries belong together and are reset together in NewQuestion.
 */
#include "exercises/addsub/add_subtract_numbers.h"

#include "services/run_protocol.h"
#include "services/shared_state.h"

namespace numi {
namespace {

// The answered sum stays in sight a moment before the next one is drawn; so does the correction
// before the hint.
constexpr int kAnsweredShownMs = 1500;
constexpr int kWrongShownMs = 1100;

}  // namespace

// k runs from 1 to 100, ten slots to a row. The wider gap after the fifth column and the fifth row
// makes the blocks of five: k = 47 is column 6, row 4 counted from 0, so {448, 272}.
Point AddSubSlotPlace(int k) {
    static const int xs[10] = {200, 240, 280, 320, 360, 408, 448, 488, 528, 568};
    static const int ys[10] = {144, 176, 208, 240, 272, 307, 339, 371, 403, 435};
    return {xs[(k - 1) % 10], ys[(k - 1) / 10]};
}

TForm_dodawanie_odejmowanie2::TForm_dodawanie_odejmowanie2()
    : TypedAnswerForm("Form_dodawanie_odejmowanie2",
                      {{72, 137, 202, 266, 331, 396, 461, 525, 590, 655}, 484, {721, 493, 41, 41}}) {
    SetColor(colors::Black);
    Label_komentarz->SetBounds({56, 48, 697, 20});
    Label_komentarz->SetFont(Font{"Tahoma", 17, false, colors::Yellow});
    Label_komentarz->SetAlignment(Align::Center);
    Label_wyrazenie = Add<Label>("Label_wyrazenie", Rect{150, 87, 306, 45});
    Label_wyrazenie->SetFont(Font{"Arial", 40, false, Color{231, 121, 25}});
    Label_wyrazenie->SetAlignment(Align::Right);
    Label_wyrazenie->SetTransparent(true);
    Label_odpowiedz = Add<Label>("Label_odpowiedz", Rect{463, 87, 90, 45});
    Label_odpowiedz->SetFont(Font{"Arial", 40, false, Color{20, 159, 235}});
    Label_odpowiedz->SetTransparent(true);
    Hint = std::make_unique<PictureHint>(this, AddSubSlotPlace);
}

void TForm_dodawanie_odejmowanie2::FormShow() {
    StartRun("p5", CurrentSettings().QuestionCount, true);
    NewQuestion();
}

void TForm_dodawanie_odejmowanie2::NewQuestion() {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    WrongTries = 0;
    Label_odpowiedz->SetCaption("?");
    Hint->Clear();
    SeedRandom();
    std::vector<std::string> first = ComeBackFirst();
    // Only the first missed question is parsed here, and its operation matters only in a mixed
    // run; in other runs the launched operation stands.
    std::optional<AddSubQuestion> again = first.empty() ? std::nullopt : ParseAddSubText(first.front());
    // In a mixed run a question asked again brings its own operation.
    bool subtraction = Launched().mixed ? (again ? again->subtraction : DrawSubtraction(services.Rng))
                                        : Launched().operation == Operation::Subtraction;
    question_ = subtraction ? DrawAddSubQuestion(first, services.Rng, true, settings.SubtractionRange, settings.Zero.Subtraction)
                            : DrawAddSubQuestion(first, services.Rng, false, settings.AdditionRange, settings.Zero.Addition);
    // The label is aligned to the right, so the trailing blank keeps the equals sign apart from
    // the answer label beside it.
    Label_wyrazenie->SetCaption(AddSubText(question_) + " ");
    entry_.Reset(question_.answer);
}

void TForm_dodawanie_odejmowanie2::CheckAnswer() {
    std::string task = AddSubText(question_) + "?";
    // Read before entry_.Clear() below, since the log and the comment need the number as it was
    // typed.
    std::string answer = std::to_string(entry_.Typed());
    if (entry_.Right()) {
        AnswerRight(task, answer);
        ThenWalkCreature();
        // A press while the answered sum is still shown belongs to it; the next sum takes presses
        // from the moment it is drawn.
        ThenNextOrFinish([this] { NewQuestion(); }, kAnsweredShownMs, kAnsweredShownMs);
        return;
    }
    AnswerWrong(task, answer);
    ++WrongTries;
    entry_.Clear();
    // The wrong number stays in sight until this step runs. The hint is drawn on the first mistake
    // only; after later ones just the question mark comes back.
    Then(kWrongShownMs, [this] {
        Label_odpowiedz->SetCaption("?");
        if (WrongTries != 1) return;
        // The hint takes the operands a and b, not the numbers as written: "12 – 5 =" passes 7 and
        // 5.
        if (question_.subtraction) Hint->ShowSubtraction(Services().Rng, question_.first, question_.second);
        else Hint->ShowAddition(Services().Rng, question_.first, question_.second);
    });
}

}  // namespace numi
