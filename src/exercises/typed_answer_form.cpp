/*
 * Collects digits from buttons and keys in entry_ and has the derived screen show each step and
 * judge the finished number. Both the pad and the keyboard end in DigitPressed, so the same check
 * on TakeAnswer guards them. The two Then methods queue what follows the judgement.
 */
#include "exercises/typed_answer_form.h"

#include "services/shared_state.h"

namespace numi {

TypedAnswerForm::TypedAnswerForm(std::string name, const DigitPadLayout& pad) : ExerciseForm(std::move(name)) {
    NumberPadLayout digits;
    digits.first = 0;
    digits.last = 9;
    digits.glyphPrefix = "cyfra";
    digits.place = [pad](int d) { return Rect{pad.x[d], pad.y, 57, 49}; };
    Digits = std::make_unique<NumberPad>(this, digits, [this](int d) { DigitPressed(d); });
    Btn_gumka = Add<SpeedButton>("Btn_gumka", pad.eraser);
    Btn_gumka->LoadGlyph(Services().ResourcePath("gumka.numi"));
    Btn_gumka->SetVisible(false);
    Btn_gumka->OnClick = [this] { Btn_gumkaClick(); };
}

void TypedAnswerForm::DigitPressed(int digit) {
    // Digits repeat within an answer (11, 100): only the steps of the last answer hold them.
    if (!TakeAnswer()) return;
    // Read before Press, which changes the count. The eraser appears only if more than one digit
    // was still due, and the Judge branch hides it again.
    bool longer = entry_.DigitsLeft() > 1;
    DigitEntry::Step step = entry_.Press(digit);
    ShowTyped(std::to_string(entry_.Typed()));
    if (longer) Btn_gumka->SetVisible(true);
    if (step == DigitEntry::Step::Judge) {
        Btn_gumka->SetVisible(false);
        CheckAnswer();
    }
}

void TypedAnswerForm::Btn_gumkaClick() {
    if (Answering() || !entry_.CanErase()) return;
    entry_.Clear();
    ShowTyped("?");
    Btn_gumka->SetVisible(false);
}

void TypedAnswerForm::ThenShowWorking(const WorkingPauses& pauses, std::function<void()> showWorking,
                                      std::function<void()> next) {
    Then(pauses.beforeWorking, std::move(showWorking));
    // An empty step adds only waiting time, here the two pauses together.
    Then(pauses.workingShown + pauses.afterWorking, [] {});
    ThenWalkCreature();
    ThenNextOrFinish(std::move(next), pauses.beforeSummary);
}

void TypedAnswerForm::ThenHelpAfterWrong(const WorkingPauses& pauses, std::function<bool()> help) {
    // The step runs after this method has returned, so it keeps its own copies of pauses and help.
    Then(pauses.wrongShown, [this, pauses, help = std::move(help)] {
        if (help()) Then(pauses.workingShown, [] {});
        // Queued even with no delay, so that "?" comes after the pause for the working.
        Then(0, [this] { ShowTyped("?"); });
    });
}

void TypedAnswerForm::FormKeyDown(SDL_Keycode key) {
    if (Digits->HandleKey(key)) return;
    if (key == SDLK_BACKSPACE) return Btn_gumkaClick();
    if (key == SDLK_ESCAPE) return EscapePressed();
    ExerciseForm::FormKeyDown(key);
}

}  // namespace numi
