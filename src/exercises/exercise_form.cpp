#include "exercises/exercise_form.h"

#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/screen_host.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"

namespace numi {

ExerciseForm::ExerciseForm(std::string name, ExerciseIdentity identity) : Form(std::move(name)), identity_(identity) {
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
    if (key == SDLK_F12) Screens().ShowSoundDialog();
}

void ExerciseForm::StartRun(const std::string& instruction, int tasks, bool logStart, Label* instructionLabel) {
    SharedState& s = State();
    Label* label = instructionLabel ? instructionLabel : Label_komentarz;
    label->SetCaption(s.Text("p", instruction));
    if (logStart && s.LoggingOn) LogLine(label->Caption(), static_cast<uint8_t>(LogKind::Start));
    label->SetFontColor(colors::Yellow);
    PlayVoice(instruction);
    s.MistakeCount = 0;
    s.QuestionsLeft = static_cast<uint8_t>(tasks);
    s.CreatureX = kCreatureStart;
}

void ExerciseForm::AnswerRight(const std::string& task, const std::string& answer) {
    TaskDone();
    Praise();
    LogAnswerLine(task, answer, true);
}

void ExerciseForm::AnswerWrong(const std::string& task, const std::string& answer) {
    ++State().MistakeCount;
    GiveFeedback(0, identity_.gameId);
    LogAnswerLine(task, answer, false);
}

void ExerciseForm::Praise() { GiveFeedback(1, identity_.gameId); }

void ExerciseForm::LogAnswerLine(const std::string& task, const std::string& answer, bool right) {
    if (identity_.logsAnswers && State().LoggingOn) LogAnswer(task, answer, right);
}

void ExerciseForm::TaskDone() { --State().QuestionsLeft; }

bool ExerciseForm::WalkCreature() {
    AdvanceCreature(State().QuestionCount / identity_.creatureDivisor, *this);
    return !Leaving();
}

bool ExerciseForm::TasksLeft() const { return State().QuestionsLeft > 0; }

void ExerciseForm::FinishRun(int pauseMs) {
    Application::Get().SleepMs(pauseMs);
    Close();
    Screens().ShowSummary();
}

void ExerciseForm::Btn_wyjscieClick() {
    if (State().LoggingOn) LogLine(std::to_string(State().MistakeCount), static_cast<uint8_t>(LogKind::LeftEarly));
    PlayMusic("m0a.numi");
    Close();
}

}  // namespace numi
