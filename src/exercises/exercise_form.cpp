#include "exercises/exercise_form.h"

#include "menu/shared_state.h"

namespace numi {

ExerciseForm::ExerciseForm(std::string name) : Form(std::move(name)) {
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(State().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Btn_wyjscieClick(); };
    Label_komentarz = Add<Label>("Label_komentarz", Rect{60, 8, 730, 40});
    Label_komentarz->SetTransparent(true);
    Label_komentarz->SetWordWrap(true);
    Label_komentarz->SetFont(Font{"Tahoma", 20, true, colors::Navy});
}

void ExerciseForm::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) Btn_wyjscieClick();
}

void ExerciseForm::Btn_wyjscieClick() { Close(); }

}  // namespace numi
