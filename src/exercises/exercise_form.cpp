/*
 * Carries an exercise's run from its first instruction to its summary, with the score, the kept
 * progress and the timed steps between. StartRun resets the shared run state and turns recording
 * on, so it must come before the first answer. A press passes TakeAnswer, is counted and recorded
 * at once, and then its remark, walk and next question follow as steps on steps_. The run is
 * closed by RecordEnd, reached from the last step or from the exit button, whichever comes first.
 */
#include "exercises/exercise_form.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "exercises/picture_numbers.h"
#include "progress/progress_opening.h"
#include "services/activity_log.h"
#include "services/run_protocol.h"
#include "services/screen_host.h"
#include "services/settings_store.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/application.h"

namespace numi {

Color WrongRemarkColour(uint8_t gameId) { return Color::FromNumber(gameId == kGameSnake ? 5592562 : 2168011); }

ExerciseForm::ExerciseForm(std::string name, ExerciseIdentity identity) : Form(std::move(name)), identity_(identity) {
    Btn_wyjscie = Add<SpeedButton>("Btn_wyjscie", Rect{0, 0, 49, 49});
    Btn_wyjscie->LoadGlyph(Services().ResourcePath("wyjscie.numi"));
    Btn_wyjscie->OnClick = [this] { Btn_wyjscieClick(); };
    Label_komentarz = Add<Label>("Label_komentarz", Rect{60, 8, 730, 40});
    Label_komentarz->SetTransparent(true);
    Label_komentarz->SetWordWrap(true);
    Label_komentarz->SetFont(Font{"Tahoma", 20, true, colors::Navy});
    // Remarks in their colours of right and wrong stand on every screen's own picture.
    Label_komentarz->SetRimmed(true);
    // A child who left (or a run that ended) takes what was left of the answer with it.
    steps_.Alive = [this] { return IsShown() && !closeRequested; };
    // The next question is on the screen once an answer's steps have all run.
    steps_.Idle = [this] { askedAtMs_ = Application::Get().GetClock().NowMs(); };
}

void ExerciseForm::FormKeyDown(SDL_Keycode key) {
    if (answerKeys_ && answerKeys_(key)) return;
    if (key == SDLK_ESCAPE) Btn_wyjscieClick();
    if (key == SDLK_F12) {
        // The answer waits behind the volumes and goes on where it was when they close.
        steps_.Pause();
        Screens().ShowSoundDialog();
        steps_.Resume();
    }
}

Picture ExerciseForm::RandomPicture() const {
    ProgramServices& services = Services();
    return Picture::LoadOrPlaceholder(services.DataPath(std::to_string(DrawPictureNumber(services.Rng)) + ".numi"));
}

// A press dropped as a double click does not move lastAnswerAtMs_, so the time is measured from
// the last press taken. With answer 3 taken at 1000 ms, the same answer on the same task is
// dropped at 1400 and taken at 1500. A kAnyPress answer is held back only by running steps.
bool ExerciseForm::TakeAnswer(int answerId) {
    if (steps_.Running()) return false;
    int64_t now = Application::Get().GetClock().NowMs();
    int task = TaskInHand();
    if (answerId != kAnyPress && answerId == lastAnswerId_ && task == lastAnswerTask_ && now - lastAnswerAtMs_ < kDoubleClickMs)
        return false;
    lastAnswerId_ = answerId;
    lastAnswerTask_ = task;
    lastAnswerAtMs_ = now;
    return true;
}

namespace {

// The ranges and switches a run was made with: what the launcher asked and the parent's numbers,
// as section/key=value words, in the settings file's own names.
std::string RunOptions(const Launch& launch) {
    std::ostringstream out;
    out << "operation=" << static_cast<int>(launch.operation) << " mixed=" << launch.mixed << " factor=" << launch.factor;
    Settings settings = CurrentSettings();
    for (const SettingKey& key : SettingsTable(settings)) {
        std::string section = key.section;
        // Both named sections go in whole; from the other sections only the key PowrotBledow does.
        if (section != "Zakresy" && section != "Zero" && std::string(key.key) != "PowrotBledow") continue;
        out << ' ' << section << '/' << key.key << '=';
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                // The cast makes a one-byte field print as a number instead of a character, and a
                // switch as 0 or 1.
                if constexpr (std::is_same_v<T, std::string>) out << *field;
                else out << static_cast<int>(*field);
            },
            key.field);
    }
    return out.str();
}

// What the keeper could not do is said where a parent who looks will find it; the child plays on.
template <class Call>
void Keep(Call call) {
    // Without a keeper the call is skipped, so whatever it was to fill in stays as the caller set
    // it.
    ProgressKeeper* keeper = Services().Progress.get();
    if (!keeper) return;
    try {
        call(*keeper);
    } catch (const std::exception& e) {
        NoteProgressWriteFault(e.what());
    }
}

}  // namespace

void ExerciseForm::StartRun(const std::string& instruction, int tasks, bool logStart, Label* instructionLabel) {
    Settings& settings = CurrentSettings();
    RunState& run = CurrentRun();
    ProgramServices& services = Services();
    // Steps still waiting from an earlier run would otherwise go on inside this one.
    steps_.Cancel();
    lastAnswerId_ = kAnyPress;
    finishing_ = false;
    Label* label = instructionLabel ? instructionLabel : Label_komentarz;
    label->SetCaption(services.Text("p", instruction));
    if (logStart && settings.LoggingOn) LogLine(label->Caption(), static_cast<uint8_t>(LogKind::Start));
    label->SetFontColor(colors::Yellow);
    PlayVoice(instruction);
    run.MistakeCount = 0;
    // The cast keeps one byte, so tasks must fit in 0..255.
    run.QuestionsLeft = static_cast<uint8_t>(tasks);
    run.CreatureX = kCreatureStart;
    firstAnswers_ = FirstAnswers();
    run.QuestionsAsked = run.RightFirstTime = 0;
    run.Exercise = Name();
    run.Launched = launch_;
    RecordStart(tasks);
    comeBack_ = settings.MistakesComeBack;
    deck_ = MistakeDeck();
    if (comeBack_) {
        std::vector<std::string> missed;
        // With no keeper, or one that throws, missed stays empty and the run begins with new
        // questions only. A run of 10 tasks asks for at most 3.
        Keep([&](ProgressKeeper& k) { missed = k.MissedQuestions(Name(), MistakeDeck::CarriedShare(tasks)); });
        deck_ = MistakeDeck(std::move(missed), tasks);
    }
}

// Gives no question or one, in the list form that MissedOrNew takes. The call also moves the deck
// on by one asking, so an extra call would bring waiting questions back too early.
std::vector<std::string> ExerciseForm::ComeBackFirst() {
    if (!comeBack_) return {};
    std::optional<std::string> again = deck_.Next(CurrentRun().QuestionsLeft);
    return again ? std::vector<std::string>{*again} : std::vector<std::string>{};
}


void ExerciseForm::RecordStart(int tasks) {
    runRights_ = 0;
    recording_ = true;
    askedAtMs_ = Application::Get().GetClock().NowMs();
    RunBegin begin{Name(), RunOptions(launch_), tasks};
    Keep([&](ProgressKeeper& k) { k.BeginRun(begin); });
}

// Must be called while the answered question is still in hand, because StatedQuestion and
// deck_.AskingAgain() are read here. A right answer that ends its question raises questionsEnded_,
// so by default a quick press of the same answer on the next question is not taken for a double
// click.
void ExerciseForm::RecordAnswer(bool right, const std::string& task, const std::string& answer, bool endsQuestion) {
    if (!recording_) return;
    firstAnswers_.Answer(right, comeBack_ && deck_.AskingAgain(), endsQuestion);
    if (right && endsQuestion) ++questionsEnded_;
    CurrentRun().QuestionsAsked = firstAnswers_.Asked();
    CurrentRun().RightFirstTime = firstAnswers_.Right();
    int64_t now = Application::Get().GetClock().NowMs();
    std::string question = task.empty() ? StatedQuestion() : task;
    if (right) ++runRights_;
    Keep([&](ProgressKeeper& k) { k.RecordAnswer(question, answer, right, now - askedAtMs_); });
    TellUplink();
    // A further try is timed from this answer, unless steps run in between: their end sets the
    // time anew. Asked at 10000 ms and answered at 14000, the first try is kept as 4000 ms; if its
    // steps end at 16000, a second at 19000 is kept as 3000.
    askedAtMs_ = now;
}

// The first call settles whether the run was completed; later calls do nothing until RecordStart
// turns recording on again.
void ExerciseForm::RecordEnd(bool completed) {
    if (!recording_) return;
    recording_ = false;
    Keep([&](ProgressKeeper& k) { k.EndRun(completed, runRights_, CurrentRun().MistakeCount); });
    TellUplink();
}

void ExerciseForm::TellUplink() {
    if (ClassUplink* uplink = Services().Uplink.get()) uplink->AnswerKept();
}

void ExerciseForm::AnswerRight(const std::string& task, const std::string& answer) {
    CountAnswer(true, task, answer);
    Remark(true);
}

void ExerciseForm::AnswerWrong(const std::string& task, const std::string& answer) {
    CountAnswer(false, task, answer);
    Remark(false);
}

// With mistakes coming back, each wrong try at a question's first asking still adds a mistake, and
// tries at its second asking add none. The deck needs a text to ask again, so an empty task is
// replaced by StatedQuestion.
void ExerciseForm::CountAnswer(bool right, const std::string& task, const std::string& answer) {
    if (right) {
        TaskDone();
    } else if (comeBack_) {
        // The summary counts the first asking's mistakes; the question comes again later.
        if (!deck_.AskingAgain()) ++CurrentRun().MistakeCount;
        deck_.Missed(task.empty() ? StatedQuestion() : task);
    } else {
        ++CurrentRun().MistakeCount;
    }
    LogAnswerLine(task, answer, right);
    RecordAnswer(right, task, answer);
}

void ExerciseForm::CountThenRemark(bool right, const std::string& task, const std::string& answer, int ms,
                                   std::function<void()> after) {
    CountAnswer(right, task, answer);
    Then(ms, [this, right, after = std::move(after)] {
        Remark(right);
        if (after) after();
    });
}

void ExerciseForm::Remark(bool right) { GiveFeedback(right ? 1 : 0, Label_komentarz, WrongRemarkColour(identity_.gameId)); }

// QuestionsLeft and the activity log are left alone, so the exercise calls TaskDone itself when
// the whole task is finished. CountAnswer records too: using both for one answer would keep it
// twice.
void ExerciseForm::Praise(const std::string& task, const std::string& answer, bool endsQuestion) {
    RecordAnswer(true, task, answer, endsQuestion);
    Remark(true);
}

void ExerciseForm::LogAnswerLine(const std::string& task, const std::string& answer, bool right) {
    if (identity_.logsAnswers && CurrentSettings().LoggingOn) LogAnswer(task, answer, right);
}

// Call it once per finished task and not with none left, since only the step down to exactly 0
// marks the run as finishing.
void ExerciseForm::TaskDone() {
    if (--CurrentRun().QuestionsLeft == 0) finishing_ = true;
}

bool ExerciseForm::TasksLeft() const { return CurrentRun().QuestionsLeft > 0; }

void ExerciseForm::ThenWhenVoiceEnds(int pollMs) {
    // The first look comes at once, and -1 ends the loop. A negative pollMs would end it while the
    // voice still plays.
    steps_.Loop(0, [pollMs] { return VoicePlaying() ? pollMs : -1; });
}

void ExerciseForm::ThenWalkCreature() {
    Then(0, [this] {
        // The walk is shared because the loop below outlives this step. The division drops the
        // remainder, so 10 questions with a divisor of 3 give 3, and the divisor must not be 0.
        auto walk = std::make_shared<CreatureWalk>(BeginCreatureWalk(CurrentSettings().QuestionCount / identity_.creatureDivisor));
        if (walk->steps == 0) {
            DrawCreatureInPlace(*this, walk->creature);
            return;
        }
        // The first move is a single step, later ones go up to kCreatureStepsTogether at a time,
        // and each wait grows with the size of the coming move, which keeps the pace even. If that
        // limit were 4, a walk of 6 would move 1, 4 and 1, waiting four step times before the
        // second move.
        steps_.Loop(kCreatureStepMs, [this, walk, left = walk->steps, n = 1]() mutable {
            StepCreature(*this, walk->creature, n);
            left -= n;
            n = std::min(left, kCreatureStepsTogether);
            return left > 0 ? n * kCreatureStepMs : -1;
        });
    });
}

// TasksLeft is read when the step runs, after the walk queued before it, and not when the step is
// queued.
void ExerciseForm::ThenNextOrFinish(std::function<void()> next, int finishPauseMs, int nextAfterMs) {
    Then(0, [this, next = std::move(next), finishPauseMs, nextAfterMs] {
        if (TasksLeft()) Then(nextAfterMs, next);
        else ThenFinishRun(finishPauseMs);
    });
}

void ExerciseForm::ThenFinishRun(int pauseMs) {
    // Set before the pause, so that leaving during it still counts as a completed run.
    finishing_ = true;
    Then(pauseMs, [this] {
        RecordEnd(true);
        Close();
        Screens().ShowSummary();
    });
}

// False again once RecordEnd has run, although finishing_ stays set until the next StartRun.
bool ExerciseForm::AllAnswered() const { return recording_ && finishing_; }

void ExerciseForm::Btn_wyjscieClick() {
    // Leaving after the last answer, while its walk or last pause runs, still goes straight back
    // to the menu; but every question was answered, so the run is kept and logged as complete.
    bool complete = AllAnswered();
    // A waiting finish step would otherwise still open the summary. AllAnswered had to be read
    // before RecordEnd, which clears recording_.
    steps_.Cancel();
    RecordEnd(complete);
    if (CurrentSettings().LoggingOn)
        LogLine(std::to_string(CurrentRun().MistakeCount), static_cast<uint8_t>(complete ? LogKind::Summary : LogKind::LeftEarly));
    PlayMusic("m0a.numi");
    Close();
}

}  // namespace numi
