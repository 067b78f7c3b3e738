#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "exercises/mistake_deck.h"
#include "exercises/run_score.h"
#include "services/launch.h"
#include "toolkit/controls.h"
#include "toolkit/flow.h"
#include "toolkit/form.h"

namespace numi {

// How an exercise names itself to GiveFeedback.
enum GameId : uint8_t {
    kGameCountPictures = 3,
    kGameFindDots = 6,
    kGameMissingPlusMinus = 7,
    kGameSnake = 8,
    kGameFindOperation = 9,
    kGameComparePictures = 10,
    kGameAddSubtractDots = 11,
    kGameMultiplicationDrill = 12,
    kGameMultiplyDivide = 13,
    kGameMarkPictures = 14,
    kGameWhichPicture = 15,
    kGameAddSubtractNumbers = 16,
    kGameCompareNumbers = 17,
    kGameMissingTimesDivided = 19,
};

// The colour of a game's wrong remarks.
Color WrongRemarkColour(uint8_t gameId);

// How an exercise takes part in the run: the number it gives the feedback, whether its answers
// go to the activity log, and how many runs of the creature make one crossing of the screen
// (the creature crosses in QuestionCount div creatureDivisor right answers).
struct ExerciseIdentity {
    uint8_t gameId = 0;
    bool logsAnswers = true;
    int creatureDivisor = 1;
};

// A second press on the same answer this soon after the first is the rest of a double click.
constexpr int kDoubleClickMs = 500;
// What every exercise screen shares: borderless, full screen, keys seen first by the form, the
// exit button in the top-left corner with Escape leaving as it does, F12 for the volumes, and the
// steps of the run. An answer's steps and pauses run on the pump's timers (Then): meanwhile the
// screen's answers are dropped, while leaving and the volumes act at once.
class ExerciseForm : public Form {
public:
    ExerciseForm(std::string name, ExerciseIdentity identity = {});
    SpeedButton* Btn_wyjscie;
    // Instructions and the remark after every answer; each exercise places it.
    Label* Label_komentarz;

    void FormKeyDown(SDL_Keycode key) override;
    const ExerciseIdentity& Identity() const { return identity_; }
    // Given by the table of exercises when the form is made.
    void SetIdentity(const ExerciseIdentity& identity) { identity_ = identity; }
    // What the launcher asked of the next run; it holds until another launch.
    void SetLaunch(const Launch& launch) { launch_ = launch; }
    const Launch& Launched() const { return launch_; }
    // The run left as the exit button leaves it (the program is ending).
    void Leave() { Btn_wyjscieClick(); }
    // Whether the run's last question has been answered (its walk or last pause may still run).
    bool AllAnswered() const;
    // Whether an answer's steps are still to run.
    bool Answering() const { return steps_.Running(); }

    // An answer the child may not give now: the steps of the last one still run, or the same
    // answer (answerId, any number the screen gives it) was taken a moment ago on the same task,
    // as the second press of a double click. A press on a task that came since is that task's
    // answer. When it may be given, it is taken: call once per press.
    static constexpr int kAnyPress = -1;
    bool TakeAnswer(int answerId = kAnyPress);

protected:
    virtual void Btn_wyjscieClick();
    // The beginning every exercise shares: its instruction shown (in the remark label unless
    // another is given), spoken and logged when asked; `tasks` right answers to go; no mistakes;
    // the creature back at the left edge; nothing left of the run before.
    void StartRun(const std::string& instruction, int tasks, bool logStart, Label* instructionLabel = nullptr);
    // A right answer: one task fewer, praise, and its log line when this exercise logs answers.
    void AnswerRight(const std::string& task, const std::string& answer);
    // A wrong answer: one mistake more, a correction, and its log line.
    void AnswerWrong(const std::string& task, const std::string& answer);
    // An answer that stays in sight for ms before it is remarked on: counted (one task fewer, or
    // one mistake more) and logged now, so that a child who leaves meanwhile has still given it;
    // then its praise or correction, and `after`.
    void CountThenRemark(bool right, const std::string& task, const std::string& answer, int ms,
                         std::function<void()> after);
    // The parts of a right answer, for exercises whose task takes several right answers: the
    // praise (the answer kept in the child's progress), the count and the remark.
    // A right answer that leaves more of its question to find (one of several matching tiles)
    // passes endsQuestion false: the question's first try was its first answer.
    void Praise(const std::string& task, const std::string& answer, bool endsQuestion = true);
    void CountAnswer(bool right, const std::string& task, const std::string& answer);
    void Remark(bool right);
    void LogAnswerLine(const std::string& task, const std::string& answer, bool right);
    void TaskDone();
    bool TasksLeft() const;

    // A step of the answer, ms after the step before it.
    Flow& Then(int ms, std::function<void()> step) { return steps_.Then(ms, std::move(step)); }
    // A step that comes back after as many ms as it returns, until it returns a negative number.
    Flow& Loop(int ms, std::function<int()> step) { return steps_.Loop(ms, std::move(step)); }
    // The voice's clip played to its end, looked at every pollMs.
    void ThenWhenVoiceEnds(int pollMs);
    // The creature's walk after a right answer.
    void ThenWalkCreature();
    // The ending of a right answer that every exercise shares, after the creature's walk: while
    // tasks remain, the next one after nextAfterMs; after the last, a pause of finishPauseMs and
    // the summary.
    void ThenNextOrFinish(std::function<void()> next, int finishPauseMs, int nextAfterMs = 0);
    // After the last right answer: a pause, then this form goes and the summary comes.
    void ThenFinishRun(int pauseMs);
    // The keys that answer on this screen (digits, signs, cards), seen before Escape and F12.
    void SetAnswerKeys(std::function<bool(SDL_Keycode)> keys) { answerKeys_ = std::move(keys); }
    // One of the hundred pictures, drawn with the run's generator.
    Picture RandomPicture() const;
    // Makes the waiting step run now (a child who hurries a hint).
    void HurrySteps() { steps_.Hurry(); }
    // The question on the screen in words, for exercises whose answers name no task of their own
    // (a missing sign, a tile that makes a number); what the progress keeps as the question.
    virtual std::string StatedQuestion() const { return ""; }
    // The questions to draw the next one from first: one missed before, when a parent turned
    // "mistakes come back" on and the run has one due; else none (draw a new one). Call once per
    // new question.
    std::vector<std::string> ComeBackFirst();
    // An answer kept in the child's progress, with the time the child took since the question
    // came (CountAnswer and Praise keep theirs; this is for an answer that has neither).
    void RecordAnswer(bool right, const std::string& task, const std::string& answer, bool endsQuestion = true);
    // What a press answers, for the double-click rule: by default the question in hand, which
    // a right answer ends.
    virtual int TaskInHand() const { return questionsEnded_; }

private:
    // The run's beginning and end in the child's progress. A keeper that fails never stops a run.
    void RecordStart(int tasks);
    void RecordEnd(bool completed);
    // The class server's sender, when there is one, hears that something new waits.
    static void TellUplink();
    int runRights_ = 0;
    FirstAnswers firstAnswers_;
    bool comeBack_ = false;
    MistakeDeck deck_;
    bool recording_ = false;
    int64_t askedAtMs_ = 0;

    ExerciseIdentity identity_;
    Launch launch_;
    std::function<bool(SDL_Keycode)> answerKeys_;
    Flow steps_;
    int lastAnswerId_ = kAnyPress;
    int lastAnswerTask_ = 0;
    int64_t lastAnswerAtMs_ = 0;
    int questionsEnded_ = 0;
    // The summary is on its way: the last task was done (or the run said it was over).
    bool finishing_ = false;
};

}  // namespace numi
