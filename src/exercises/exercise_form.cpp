#include "exercises/exercise_form.h"

#include "menu/shared_state.h"

namespace numi {

ExerciseForm::ExerciseForm(std::string name) : Form(std::move(name)) {
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(State().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Btn_wyjscieClick(); };
}

void ExerciseForm::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) Btn_wyjscieClick();
}

void ExerciseForm::Btn_wyjscieClick() { Close(); }

}  // namespace numi
