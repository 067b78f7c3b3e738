#include "exercises/typed_answer_form.h"

#include "menu/shared_state.h"
#include "toolkit/application.h"

namespace numi {

TypedAnswerForm::TypedAnswerForm(std::string name, const DigitPadLayout& pad) : ExerciseForm(std::move(name)) {
    for (int d = 0; d <= 9; ++d) {
        SpeedButton* b = Add<SpeedButton>("Btn_" + std::to_string(d), Rect{pad.x[d], pad.y, 57, 49});
        b->LoadGlyph(State().ResourcePath("cyfra" + std::to_string(d) + ".numi"));
        b->OnClick = [this, d] { DigitPressed(d); };
        Btn_digit[d] = b;
    }
    Btn_gumka = Add<SpeedButton>("Btn_gumka", pad.eraser);
    Btn_gumka->LoadGlyph(State().ResourcePath("gumka.numi"));
    Btn_gumka->SetVisible(false);
    Btn_gumka->OnClick = [this] { EraserPressed(); };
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

void TypedAnswerForm::EraserPressed() {
    if (InputBusy || !entry_.CanErase()) return;
    BusyScope busy(InputBusy);
    entry_.Clear();
    ShowTyped("?");
    Application::Get().ProcessMessages();
    Btn_gumka->SetVisible(false);
}

void TypedAnswerForm::FormKeyDown(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9) return DigitPressed(key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return DigitPressed(key - SDLK_KP_1 + 1);
    if (key == SDLK_KP_0) return DigitPressed(0);
    if (key >= SDLK_F1 && key <= SDLK_F9) return DigitPressed(key - SDLK_F1 + 1);
    if (key == SDLK_BACKSPACE) return EraserPressed();
    if (key == SDLK_ESCAPE) return EscapePressed();
    ExerciseForm::FormKeyDown(key);
}

}  // namespace numi
