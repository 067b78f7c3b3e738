#pragma once
#include <cstdint>
#include <string>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// Sets a flag for as long as it lives, so that no error can leave an exercise locked.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// How an exercise takes part in the run: the number it gives the feedback, whether its answers
// go to the activity log, and how many runs of the creature make one crossing of the screen
// (the creature crosses in QuestionCount div creatureDivisor right answers).
struct ExerciseIdentity {
    uint8_t gameId = 0;
    bool logsAnswers = true;
    int creatureDivisor = 1;
};

// What every exercise screen shares: borderless, full screen, keys seen first by the form, the
// exit button in the top-left corner with Escape leaving as it does, F12 for the volumes, the busy
// flag that drops input arriving while an answer is handled, and the steps of the run.
class ExerciseForm : public Form {
public:
    ExerciseForm(std::string name, ExerciseIdentity identity = {});
    SpeedButton* Btn_wyjscie;
    // Instructions and the remark after every answer; each exercise places it.
    Label* Label_komentarz;

    void FormKeyDown(SDL_Keycode key) override;

    // Set while an answer is judged, shown or hinted at: answering processes messages, so a
    // click or key can arrive in the middle. Hold it with a BusyScope.
    bool InputBusy = false;
    const ExerciseIdentity& Identity() const { return identity_; }

protected:
    virtual void Btn_wyjscieClick();
    // The beginning every exercise shares: its instruction shown (in the remark label unless
    // another is given), spoken and logged when asked; `tasks` right answers to go; no mistakes;
    // the creature back at the left edge.
    void StartRun(const std::string& instruction, int tasks, bool logStart, Label* instructionLabel = nullptr);
    // A right answer: one task fewer, praise, and its log line when this exercise logs answers.
    void AnswerRight(const std::string& task, const std::string& answer);
    // A wrong answer: one mistake more, a correction, and its log line.
    void AnswerWrong(const std::string& task, const std::string& answer);
    // The parts of a right answer, for exercises whose task takes several right answers.
    void Praise();
    void LogAnswerLine(const std::string& task, const std::string& answer, bool right);
    void TaskDone();
    // The creature's walk after a right answer; false when the child left meanwhile.
    bool WalkCreature();
    // Whether tasks remain after the last right answer.
    bool TasksLeft() const;
    // After the last right answer: a plain pause, then this form goes and the summary comes.
    void FinishRun(int pauseMs = 1000);
    // The child left (or the run ended) while an answer was being handled.
    bool Leaving() const { return !IsShown() || closeRequested; }

private:
    ExerciseIdentity identity_;
};

}  // namespace numi
