#include "exercises/exercise_form.h"

#include "app/form_registry.h"
#include "extras/sound_dialog.h"
#include "menu/shared_state.h"
#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/sound.h"
#include "services/summary_form.h"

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
    if (key == SDLK_F12 && Forms().Form_ustawienia_dzwieku) Forms().Form_ustawienia_dzwieku->ShowModal();
}

void ExerciseForm::StartRun(const std::string& instruction, bool logStart) {
    SharedState& s = State();
    Label_komentarz->SetCaption(s.Text("p", instruction));
    if (logStart && s.LoggingOn) LogLine(Label_komentarz->Caption(), static_cast<uint8_t>(LogKind::Start));
    Label_komentarz->SetFontColor(colors::Yellow);
    PlayVoice(instruction);
    s.MistakeCount = 0;
    s.QuestionsLeft = s.QuestionCount;
    s.CreatureX = kCreatureStart;
}

void ExerciseForm::FinishRun() {
    Close();
    Forms().Form_podsumowanie->Show();
}

void ExerciseForm::Btn_wyjscieClick() {
    if (State().LoggingOn) LogLine(std::to_string(State().MistakeCount), static_cast<uint8_t>(LogKind::LeftEarly));
    PlayMusic("m0a.numi");
    Close();
}

}  // namespace numi
