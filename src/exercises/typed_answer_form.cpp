#include "exercises/typed_answer_form.h"

#include "services/shared_state.h"
#include "toolkit/application.h"

namespace numi {

TypedAnswerForm::TypedAnswerForm(std::string name, ExerciseIdentity identity, const DigitPadLayout& pad)
    : ExerciseForm(std::move(name), identity) {
    NumberPadLayout digits;
    digits.first = 0;
    digits.last = 9;
    digits.glyphPrefix = "cyfra";
    digits.place = [pad](int d) { return Rect{pad.x[d], pad.y, 57, 49}; };
    Digits = std::make_unique<NumberPad>(this, digits, [this](int d) { DigitPressed(d); });
    Btn_gumka = Add<SpeedButton>("Btn_gumka", pad.eraser);
    Btn_gumka->LoadGlyph(State().ResourcePath("gumka.numi"));
    Btn_gumka->SetVisible(false);
    Btn_gumka->OnClick = [this] { Btn_gumkaClick(); };
}

void TypedAnswerForm::DigitPressed(int digit) {
    if (InputBusy) return;
    BusyScope busy(InputBusy);
    bool longer = entry_.DigitsLeft() > 1;
    DigitEntry::Step step = entry_.Press(digit);
    ShowTyped(std::to_string(entry_.Typed()));
    Application::Get().ProcessMessages();
    if (longer) Btn_gumka->SetVisible(true);
    if (step == DigitEntry::Step::Judge) {
        Btn_gumka->SetVisible(false);
        CheckAnswer();
    }
}

void TypedAnswerForm::Btn_gumkaClick() {
    if (InputBusy || !entry_.CanErase()) return;
    BusyScope busy(InputBusy);
    entry_.Clear();
    ShowTyped("?");
    Application::Get().ProcessMessages();
    Btn_gumka->SetVisible(false);
}

void TypedAnswerForm::FormKeyDown(SDL_Keycode key) {
    if (Digits->HandleKey(key)) return;
    if (key == SDLK_BACKSPACE) return Btn_gumkaClick();
    if (key == SDLK_ESCAPE) return EscapePressed();
    ExerciseForm::FormKeyDown(key);
}

}  // namespace numi
