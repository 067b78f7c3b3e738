// Every exercise's answers against the child's timing: presses while an answer's steps run, the
// second press of a double click, Escape in the middle of a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/form_registry.h"
#include "exercises/addsub/add_subtract_dots.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/addsub/find_operation.h"
#include "exercises/addsub/missing_sign_plus_minus.h"
#include "exercises/compare/compare_numbers.h"
#include "exercises/compare/compare_pictures.h"
#include "exercises/counting/count_pictures.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/counting/find_dots.h"
#include "exercises/counting/labyrinth.h"
#include "exercises/counting/mark_pictures.h"
#include "exercises/counting/snake.h"
#include "exercises/counting/which_picture.h"
#include "exercises/muldiv/missing_sign_times_divided.h"
#include "exercises/muldiv/table_questions.h"
#include "exercises/typed_answer_form.h"
#include "harness.h"
#include "progress/progress_store.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

// One answer as a child gives it: the presses before it (each seen through), then the last one,
// which is judged.
struct Answer {
    std::vector<Control*> before;
    Control* last = nullptr;
};

struct FlowCase {
    const char* name;
    bool logsStart;  // whether the run's first log line names it and its instruction
    ExerciseForm* (*form)();
    // A right answer that ends a task (the last mark, the last multiple, the last station of a
    // maze), and a wrong one (last = nullptr when this question has none).
    std::function<Answer(ExerciseForm&)> right;
    std::function<Answer(ExerciseForm&)> wrong;
};

template <class T>
T& As(ExerciseForm& f) {
    return static_cast<T&>(f);
}

Answer Typed(ExerciseForm& f, bool right) {
    auto& form = As<TypedAnswerForm>(f);
    int expected = form.Entry().Expected();
    Answer a;
    if (!right) {
        // A leading 0 is judged at once; for an answer of 0 any other digit is.
        a.last = (*form.Digits)[expected == 0 ? 1 : 0];
        return a;
    }
    std::string digits = std::to_string(expected);
    for (size_t i = 0; i + 1 < digits.size(); ++i) a.before.push_back((*form.Digits)[digits[i] - '0']);
    a.last = (*form.Digits)[digits.back() - '0'];
    return a;
}

template <class Form, class Fits>
Answer MissingSign(ExerciseForm& f, bool right, Fits fits) {
    auto& form = As<Form>(f);
    for (int sign : {1, 2})
        if (fits(form.Equation(), sign) == right) return {{}, form.Signs->Button(sign)};
    return {};
}

bool PlusMinusFits(const SignEquation& e, int sign) { return SignFits(e, static_cast<Sign>(sign)); }
bool TimesDividedSignFits(const TimesDividedEquation& e, int sign) { return TimesDividedFits(e, static_cast<TimesDivided>(sign)); }

template <class Form>
Answer Comparison(ExerciseForm& f, bool right) {
    auto& form = As<Form>(f);
    for (int button = 1; button <= 3; ++button)
        if ((CompareSignOfButton(button) == form.Question().sign) == right) return {{}, form.Signs->Button(button)};
    return {};
}

Answer SnakeAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_waz>(f);
    int step = form.SkipStep, last = 50 / step * step;
    Answer a;
    if (!right) {
        a.last = (*form.Links)[last - 1 == 1 ? last + 1 : last - 1];
        return a;
    }
    for (int k = form.NextTarget; k < last; k += step) a.before.push_back((*form.Links)[k]);
    a.last = (*form.Links)[last];
    return a;
}

Answer MarkAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_zaznacz_rysunek1>(f);
    Answer a;
    for (int row = 1; row <= PictureRows::kRows; ++row)
        for (int column = 1; column <= 10; ++column) {
            bool marked = IsMarked(form.Task(), row, column);
            if (!right && !marked) return {{}, form.Rows->Picture(row, column)};
            if (right && marked) a.before.push_back(form.Rows->Picture(row, column));
        }
    if (!right) return {};
    a.last = a.before.back();
    a.before.pop_back();
    return a;
}

Answer WhichAnswerOf(ExerciseForm& f, bool right) {
    auto& form = As<TForm_ktory_obrazek>(f);
    auto number = [&](int step) {
        WhichStep s = WhichQuestion(step);
        return WhichAnswer(form.MarkedColumn[s.row - 1], s.fromLeft);
    };
    Answer a;
    if (!right) {
        a.last = (*form.Numbers)[number(form.QuestionStep) % 10 + 1];
        return a;
    }
    for (int step = form.QuestionStep; step < 9; ++step) a.before.push_back((*form.Numbers)[number(step)]);
    a.last = (*form.Numbers)[number(9)];
    return a;
}

Answer DotsAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_dodawanie_odejmowanie1>(f);
    int answer = form.Question().answer;
    return {{}, (*form.Answers)[right ? answer : (answer + 1) % 11]};
}

Answer FindDotsAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_wyszukaj_kropki>(f);
    for (int k = 0; k < 9; ++k)
        if ((form.Task().cards[k] == form.Task().sought) == right) return {{}, form.Cards->Card(k)};
    return {};
}

Answer FindOperationAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_wybierz_dzialanie1>(f);
    Answer a;
    for (int k = 0; k < 9; ++k) {
        bool match = form.Expressions()[k].value == form.TargetNumber;
        if (!right && !match) return {{}, form.Tiles->Button(k)};
        if (right && match) a.before.push_back(form.Tiles->Button(k));
    }
    if (!right) return {};
    a.last = a.before.back();
    a.before.pop_back();
    return a;
}

// The maze is walked to its last station, which brings the next maze after a pause.
Answer MazeAnswer(ExerciseForm& f, bool right) {
    auto& form = As<TForm_labirynt>(f);
    auto station = [&](int number) {
        for (int i = 0; i <= 10; ++i)
            if (form.Btn[i]->Visible() && form.StationNumber(i) == number) return i;
        return -1;
    };
    Answer a;
    int next = station(form.NextNumber);
    if (!right) {
        a.last = form.Btn[next == 10 ? 9 : next + 1];
        return a;
    }
    for (int i = next; i < 10; ++i) a.before.push_back(form.Btn[i]);
    a.last = form.Btn[10];
    return a;
}

const FlowCase kCases[] = {
    {"counting", true, [] { return Forms().Form_liczenie_1_10; }, [](ExerciseForm& f) { return Typed(f, true); },
     [](ExerciseForm& f) { return Typed(f, false); }},
    {"find dots", true, [] { return Forms().Form_wyszukaj_kropki; }, [](ExerciseForm& f) { return FindDotsAnswer(f, true); },
     [](ExerciseForm& f) { return FindDotsAnswer(f, false); }},
    {"missing plus or minus", false, [] { return Forms().Form_brakujacy_znak1; },
     [](ExerciseForm& f) { return MissingSign<TForm_brakujacy_znak1>(f, true, PlusMinusFits); },
     [](ExerciseForm& f) { return MissingSign<TForm_brakujacy_znak1>(f, false, PlusMinusFits); }},
    {"snake", true, [] { return Forms().Form_waz; }, [](ExerciseForm& f) { return SnakeAnswer(f, true); },
     [](ExerciseForm& f) { return SnakeAnswer(f, false); }},
    {"compare pictures", true, [] { return Forms().Form_wiecej_mniej; },
     [](ExerciseForm& f) { return Comparison<TForm_wiecej_mniej>(f, true); },
     [](ExerciseForm& f) { return Comparison<TForm_wiecej_mniej>(f, false); }},
    {"dots", true, [] { return Forms().Form_dodawanie_odejmowanie1; }, [](ExerciseForm& f) { return DotsAnswer(f, true); },
     [](ExerciseForm& f) { return DotsAnswer(f, false); }},
    {"drill", false, [] { return Forms().Form_mnozenie1; }, [](ExerciseForm& f) { return Typed(f, true); },
     [](ExerciseForm& f) { return Typed(f, false); }},
    {"mark pictures", true, [] { return Forms().Form_zaznacz_rysunek1; }, [](ExerciseForm& f) { return MarkAnswer(f, true); },
     [](ExerciseForm& f) { return MarkAnswer(f, false); }},
    {"adding", true, [] { return Forms().Form_dodawanie_odejmowanie2; }, [](ExerciseForm& f) { return Typed(f, true); },
     [](ExerciseForm& f) { return Typed(f, false); }},
    {"maze", true, [] { return Forms().Form_labirynt; }, [](ExerciseForm& f) { return MazeAnswer(f, true); },
     [](ExerciseForm& f) { return MazeAnswer(f, false); }},
    {"missing times or divided", false, [] { return Forms().Form_brakujacy_znak2; },
     [](ExerciseForm& f) { return MissingSign<TForm_brakujacy_znak2>(f, true, TimesDividedSignFits); },
     [](ExerciseForm& f) { return MissingSign<TForm_brakujacy_znak2>(f, false, TimesDividedSignFits); }},
    {"compare numbers", true, [] { return Forms().Form_wiecej_mniej2; },
     [](ExerciseForm& f) { return Comparison<TForm_wiecej_mniej2>(f, true); },
     [](ExerciseForm& f) { return Comparison<TForm_wiecej_mniej2>(f, false); }},
    {"which picture", true, [] { return Forms().Form_ktory_obrazek; }, [](ExerciseForm& f) { return WhichAnswerOf(f, true); },
     [](ExerciseForm& f) { return WhichAnswerOf(f, false); }},
    {"multiply or divide", false, [] { return Forms().Form_mnozenie_dzielenie; },
     [](ExerciseForm& f) { return Typed(f, true); }, [](ExerciseForm& f) { return Typed(f, false); }},
    {"find the calculation", false, [] { return Forms().Form_wybierz_dzialanie1; },
     [](ExerciseForm& f) { return FindOperationAnswer(f, true); },
     [](ExerciseForm& f) { return FindOperationAnswer(f, false); }},
};

// What a run of one answer left.
struct Seen {
    bool given = false;       // the question allowed this answer
    int mistakes = -1;
    int tasksDone = -1;
    std::string typed;        // what stands typed for the next attempt
    int64_t stepsMs = -1;     // from the judged press to the end of its steps
    int64_t backAfterMs = -1; // from Escape to the menu
    bool summary = false;
};

enum class Extra { Probes, DoubleClick, EscapeAt };

constexpr int64_t kLongestStepsMs = 10000;

struct FlowRun : test::AllForms {
    // Ranges where zero is off, so that every question has a wrong answer among its buttons.
    explicit FlowRun(const std::string& more = "") : AllForms("[Zakresy]\r\nwaz=5\r\n" + more) {}

    // Gives one answer in a fresh run of the exercise. Probes: while its steps run, the wrong
    // answer's press comes again every 37 ms. DoubleClick: the judged press comes twice, 150 ms
    // apart. EscapeAt: Escape escapeMs after the judged press.
    Seen Play(const FlowCase& c, bool right, Extra extra, int64_t escapeMs = 0) {
        ExerciseForm& form = *c.form();
        Seen seen;
        int64_t judgedAt = -1, escapedAt = -1;
        int tasksBefore = 0;
        h.At(h.clock().NowMs() + 100, [&] {
            Answer wrong = c.wrong(form);
            Answer answer = right ? c.right(form) : wrong;
            // Some questions have no wrong answer among the buttons (7 · 1 = 7): another is drawn.
            for (int i = 0; i < 20 && (!answer.last || !wrong.last); ++i) {
                form.FormShow();
                wrong = c.wrong(form);
                answer = right ? c.right(form) : wrong;
            }
            if (!answer.last || !wrong.last) {
                h.Press(SDLK_ESCAPE);
                return;
            }
            seen.given = true;
            // A child's presses, each a while after the one before (two at once on the same button
            // would be a double click).
            for (Control* press : answer.before) {
                h.ClickOn(press);
                h.app().WaitMs(kDoubleClickMs);
            }
            tasksBefore = CurrentRun().QuestionsLeft;
            judgedAt = h.clock().NowMs();
            if (extra == Extra::DoubleClick) h.ClickOnAt(judgedAt + 150, answer.last);
            h.Tap(answer.last);
            if (extra == Extra::EscapeAt) {
                escapedAt = judgedAt + escapeMs;
                h.KeyAt(escapedAt, SDLK_ESCAPE);
                return;
            }
            // Looks every 37 ms, off the pauses' round lengths, and presses while steps run.
            std::function<void()> probe = [&, last = wrong.last] {
                // No answer's steps take this long: a press that started new ones was judged.
                if (h.clock().NowMs() - judgedAt > kLongestStepsMs) return;
                if (!form.Answering()) {
                    if (seen.stepsMs < 0) seen.stepsMs = h.clock().NowMs() - judgedAt;
                    return;
                }
                if (extra == Extra::Probes) {
                    h.Tap(last);
                    if (!form.Answering() && seen.stepsMs < 0) seen.stepsMs = h.clock().NowMs() - judgedAt;
                }
                h.At(h.clock().NowMs() + 37, probe);
            };
            probe();
            h.app().Settle();
            h.app().WaitMs(400);  // the double click's second press has come by now
            seen.mistakes = CurrentRun().MistakeCount;
            seen.tasksDone = tasksBefore - CurrentRun().QuestionsLeft;
            if (auto* typed = dynamic_cast<TypedAnswerForm*>(&form)) seen.typed = typed->Entry().TypedText();
            h.Press(SDLK_ESCAPE);
        });
        form.ShowModal();
        if (escapedAt >= 0) {
            seen.backAfterMs = h.clock().NowMs() - escapedAt;
            seen.mistakes = CurrentRun().MistakeCount;
        }
        seen.summary = Forms().Form_podsumowanie->IsShown();
        return seen;
    }
};

// A press while an answer's steps run is not judged: after a right answer it neither counts a
// mistake nor types into the next question; after a wrong one it is not a second mistake.
TEST(AnswerFlowTest, PressesWhileAnAnswersStepsRunAreNotJudged) {
    for (const FlowCase& c : kCases) {
        FlowRun r;
        for (bool right : {true, false}) {
            Seen seen = r.Play(c, right, Extra::Probes);
            if (!seen.given) continue;
            std::string what = std::string(c.name) + (right ? ", right" : ", wrong");
            EXPECT_EQ(seen.mistakes, right ? 0 : 1) << what;
            EXPECT_EQ(seen.typed, "") << what;
            if (right) {
                EXPECT_EQ(seen.tasksDone, c.form() == Forms().Form_labirynt ? 0 : 1) << what;
            }
            EXPECT_FALSE(seen.summary) << what;
        }
    }
}

// Both presses of a double click reach the screen; the answer counts once.
TEST(AnswerFlowTest, ADoubleClickOnAnAnswerCountsOnce) {
    for (const FlowCase& c : kCases) {
        FlowRun r;
        for (bool right : {true, false}) {
            Seen seen = r.Play(c, right, Extra::DoubleClick);
            if (!seen.given) continue;
            std::string what = std::string(c.name) + (right ? ", right" : ", wrong");
            EXPECT_EQ(seen.mistakes, right ? 0 : 1) << what;
            EXPECT_EQ(seen.typed, "") << what;
        }
    }
}

// Escape anywhere in the steps of a right or a wrong answer is back on the menu at once, with no
// summary and the menu's tune; the answer given before it still counts, also while the chosen
// answer stands alone before it is remarked on.
TEST(AnswerFlowTest, EscapeInAnyPauseIsBackOnTheMenuAtOnce) {
    for (const FlowCase& c : kCases) {
        FlowRun r;
        for (bool right : {true, false}) {
            int64_t steps = r.Play(c, right, Extra::Probes).stepsMs;
            if (steps <= 0) continue;  // nothing to interrupt: this answer has no pause
            for (int64_t at : {int64_t{50}, steps / 5, steps / 2, steps * 9 / 10}) {
                std::string what = std::string(c.name) + (right ? ", right" : ", wrong") + " at " + std::to_string(at) +
                                   " of " + std::to_string(steps) + " ms";
                Seen seen = r.Play(c, right, Extra::EscapeAt, at);
                ASSERT_TRUE(seen.given) << what;
                EXPECT_LE(seen.backAfterMs, 100) << what;
                EXPECT_FALSE(c.form()->IsShown()) << what;
                EXPECT_FALSE(seen.summary) << what;
                EXPECT_EQ(r.sound->playingMusic, "m0a.numi") << what;
                EXPECT_EQ(seen.mistakes, right ? 0 : 1) << what;
            }
        }
    }
}

// A run played from its instruction to its summary: one wrong answer, then right ones until the
// run ends.
struct WholeRun {
    bool wrongGiven = false, tooLong = false;
    test::SummaryLook summary;

    WholeRun(FlowRun& r, const FlowCase& c) {
        constexpr int64_t kLongestRunMs = 20 * 60 * 1000;
        ExerciseForm& form = *c.form();
        const int64_t start = r.h.clock().NowMs();
        std::function<void()> play = [&] {
            if (Forms().Form_podsumowanie->IsShown()) {
                summary.Take(r.h);
                return;
            }
            if (!form.IsShown()) return;
            if (r.h.clock().NowMs() - start > kLongestRunMs) {
                tooLong = true;
                r.h.Press(SDLK_ESCAPE);
                return;
            }
            if (!form.Answering() && r.h.app().TopForm() == &form) {
                Answer answer = wrongGiven ? c.right(form) : c.wrong(form);
                if (answer.last) {
                    if (!wrongGiven) wrongGiven = true;
                } else {
                    answer = c.right(form);  // this question has no wrong answer among its buttons
                }
                for (Control* press : answer.before) {
                    r.h.ClickOn(press);
                    r.h.app().WaitMs(kDoubleClickMs);
                }
                r.h.Tap(answer.last);
            }
            r.h.At(r.h.clock().NowMs() + 37, play);
        };
        r.h.At(start + 100, play);
        form.ShowModal();
        r.h.app().WaitMs(10000);  // past the summary, whatever closed it
    }
};

// Every exercise from its instruction to its summary: the summary counts the one mistake, and all
// questions but that one right at the first try, with the stars for it and the run's creature; the
// log opens with the run, holds the wrong answer where the exercise logs its answers, and closes
// with the mistakes.
TEST(AnswerFlowTest, EveryExerciseRunsToItsSummaryAndIsLogged) {
    for (const FlowCase& c : kCases) {
        FlowRun r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
        CurrentSettings().QuestionCount = 10;  // the fewest a parent can choose
        WholeRun run(r, c);

        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run.tooLong);
        ASSERT_TRUE(run.wrongGiven);
        EXPECT_TRUE(run.summary.shown);
        EXPECT_EQ(run.summary.mistakes, "1");
        EXPECT_GE(run.summary.asked, 2);
        EXPECT_EQ(run.summary.right, run.summary.asked - 1);
        EXPECT_EQ(run.summary.count, std::to_string(run.summary.asked - 1) + " of " + std::to_string(run.summary.asked) + " right");
        EXPECT_EQ(run.summary.stars, run.summary.asked >= 5 ? 2 : 1);
        // Nine tiles a question, several of them right: still one question each.
        if (c.form() == Forms().Form_wybierz_dzialanie1) {
            EXPECT_EQ(run.summary.asked, 10);
        }
        EXPECT_TRUE(run.summary.creature);
        EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
        EXPECT_EQ(CurrentRun().MistakeCount, 1);
        std::vector<std::string> lines = test::LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().find("]:..:[") != std::string::npos, c.logsStart) << lines.front();
        EXPECT_EQ(lines.back(), "....:[Mistakes: 1]:....");
        bool wrongLogged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[-] ", 0) == 0; });
        EXPECT_EQ(wrongLogged, c.form()->Identity().logsAnswers);
    }
}

// With "mistakes come back" on, every run still ends on its summary with the one mistake counted
// once, and each exercise whose questions are facts asks the missed one again before the end. The
// snake, the maze, marking and which-picture ask about a screen of pictures or a path, and finding
// the calculation about nine tiles at once: none has one fact to ask again, and they play as always.
TEST(AnswerFlowTest, WithMistakesComingBackEveryRunEndsAndFactsAreAskedAgain) {
    const std::set<std::string> noFacts = {"snake", "maze", "mark pictures", "which picture", "find the calculation"};
    for (const FlowCase& c : kCases) {
        FlowRun r("[inne]\r\nPowrotBledow=1\r\nLanguage=english\r\n");
        CurrentSettings().QuestionCount = 10;
        WholeRun run(r, c);

        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run.tooLong);
        ASSERT_TRUE(run.wrongGiven);
        EXPECT_TRUE(run.summary.shown);
        EXPECT_EQ(run.summary.mistakes, "1");
        EXPECT_EQ(run.summary.right, run.summary.asked - 1);  // a question asked again is not counted twice
        auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
        ASSERT_NE(store, nullptr);
        Statement missed(store->Db(), "SELECT question FROM answers WHERE NOT right ORDER BY id LIMIT 1");
        ASSERT_TRUE(missed.Step());
        Statement rightAfter(store->Db(), "SELECT count(*) FROM answers WHERE right AND question = ?");
        rightAfter.Bind(1, missed.Text(0));
        ASSERT_TRUE(rightAfter.Step());
        // Put right at once after the miss, and (where it comes back) once more when asked again.
        if (!noFacts.count(c.name)) {
            EXPECT_GE(rightAfter.Int(0), 2) << missed.Text(0);
        }
    }
}

// Every exercise keeps each answer in the child's progress, right and wrong, with the question as
// the exercise states it, and the run it belongs to: which exercise, with what, left or finished.
TEST(AnswerFlowTest, EveryExerciseKeepsItsAnswersInTheProgress) {
    for (const FlowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FlowRun r;
        auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
        ASSERT_NE(store, nullptr);
        Database& db = store->Db();
        int given = 0;
        for (bool right : {false, true}) given += r.Play(c, right, Extra::Probes).given;
        ASSERT_EQ(given, 2);
        Statement answers(db,
                          "SELECT answers.question, answers.answer, answers.right, answers.ms, runs.exercise, "
                          "runs.id, runs.ended IS NOT NULL, runs.options FROM answers JOIN runs ON runs.id = answers.run "
                          "ORDER BY answers.id");
        std::vector<bool> rights;
        while (answers.Step()) {
            rights.push_back(answers.Int(2) != 0);
            EXPECT_FALSE(answers.Text(0).empty());
            EXPECT_FALSE(answers.Text(1).empty());
            EXPECT_GE(answers.Int(3), 0);
            EXPECT_EQ(answers.Text(4), c.form()->Name());
            EXPECT_EQ(answers.Int(6), 1);  // ended, by Escape or by its summary
            EXPECT_NE(answers.Text(7).find("Zakresy/waz=5"), std::string::npos);
        }
        // A right answer that takes several presses keeps each of them.
        ASSERT_GE(rights.size(), 2u);
        EXPECT_FALSE(rights.front());
        EXPECT_TRUE(rights.back());
        // The run of the wrong answer was left with Escape.
        EXPECT_EQ(db.QueryInt("SELECT completed FROM runs ORDER BY id LIMIT 1"), 0);
        EXPECT_EQ(db.QueryInt("SELECT count(*) FROM runs"), 2);
    }
}

// The pauses an answer names hold what they say and nothing more: the answered sum stays in sight
// through its pause and the next sum takes its answer the moment it is drawn; a crossed-out link
// holds no click; hurrying the counting hint before it starts leaves the pause before the count.
struct NamedPause {
    const char* name;
    std::function<void(FlowRun&)> play;
};

const NamedPause kNamedPauses[] = {
    {"adding: the answered sum stays, the next takes its answer at once",
     [](FlowRun& r) {
         auto& form = *static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
         std::string answered, shownInPause, typedInPause, next;
         int64_t answeredAt = -1, nextAt = -1;
         int tasksBefore = -1, answeredWith = -1;
         std::function<void()> watch = [&] {
             if (form.Label_wyrazenie->Caption() != answered) {
                 nextAt = r.h.clock().NowMs();
                 next = form.Label_wyrazenie->Caption();
                 // Typed the moment it shows, as a quick child would.
                 Answer a = Typed(form, true);
                 for (Control* press : a.before) r.h.Tap(press);
                 r.h.Tap(a.last);
                 r.h.app().Settle();
                 r.h.Press(SDLK_ESCAPE);
                 return;
             }
             if (r.h.clock().NowMs() - answeredAt == 1000) {
                 shownInPause = form.Label_wyrazenie->Caption();
                 typedInPause = form.Label_odpowiedz->Caption();
             }
             r.h.At(r.h.clock().NowMs() + 10, watch);
         };
         r.h.At(r.h.clock().NowMs() + 100, [&] {
             answered = form.Label_wyrazenie->Caption();
             tasksBefore = CurrentRun().QuestionsLeft;
             answeredWith = form.Entry().Expected();
             Answer a = Typed(form, true);
             for (Control* press : a.before) r.h.Tap(press);
             answeredAt = r.h.clock().NowMs();
             r.h.Tap(a.last);
             watch();
         });
         form.ShowModal();
         EXPECT_EQ(shownInPause, answered);
         EXPECT_EQ(typedInPause, std::to_string(answeredWith));
         EXPECT_GE(nextAt - answeredAt, 1500);
         EXPECT_EQ(CurrentRun().QuestionsLeft, tasksBefore - 2) << "the next sum's answer was dropped";
         EXPECT_EQ(CurrentRun().MistakeCount, 0);
     }},
    {"snake: a right link 300 ms after a wrong one is judged",
     [](FlowRun& r) {
         auto& form = *static_cast<TForm_waz*>(Forms().Form_waz);
         int target = -1;
         bool framed = false;
         r.h.At(r.h.clock().NowMs() + 100, [&] {
             target = form.NextTarget;
             r.h.Tap((*form.Links)[target + 1]);
             r.h.ClickOnAt(r.h.clock().NowMs() + 300, (*form.Links)[target]);
             r.h.At(r.h.clock().NowMs() + 350, [&] {
                 framed = (*form.Frames)[target]->Visible();
                 r.h.Press(SDLK_ESCAPE);
             });
         });
         form.ShowModal();
         EXPECT_TRUE(framed);
         EXPECT_EQ(form.NextTarget, target + form.SkipStep);
         EXPECT_EQ(CurrentRun().MistakeCount, 1);
     }},
    {"counting: a hurry before the count keeps the pause before it",
     [](FlowRun& r) {
         auto& form = *static_cast<TForm_liczenie_1_10*>(Forms().Form_liczenie_1_10);
         int64_t secondWrongAt = -1, countAt = -1;
         std::function<void()> watch = [&] {
             if (!form.Label_podpowiedz->Caption().empty()) {
                 countAt = r.h.clock().NowMs();
                 r.h.Press(SDLK_ESCAPE);
                 r.h.Press(SDLK_ESCAPE);
                 return;
             }
             r.h.At(r.h.clock().NowMs() + 10, watch);
         };
         r.h.At(r.h.clock().NowMs() + 100, [&] {
             r.h.Tap(Typed(form, false).last);
             r.h.app().Settle();
             secondWrongAt = r.h.clock().NowMs();
             r.h.Tap(Typed(form, false).last);
             // The background is clicked just after the hint has begun, in the pause before the count.
             r.h.ClickOnAt(secondWrongAt + 1600, form.Image_tlo);
             watch();
         });
         form.ShowModal();
         ASSERT_GT(countAt, 0);
         EXPECT_GE(countAt - secondWrongAt, 1500 + 750);
         EXPECT_EQ(form.HintTickMs, 0);
     }},
};

TEST(AnswerFlowTest, NamedPausesHoldWhatTheySayAndNoMore) {
    for (const NamedPause& c : kNamedPauses) {
        SCOPED_TRACE(c.name);
        FlowRun r;
        c.play(r);
    }
}

// Escape (or the exit button) after the run's last answer, while its walk or last pause runs, is
// back on the menu as always, but the run was answered to its end: it is kept as completed and
// its log closes with the mistakes, not as left early.
TEST(AnswerFlowTest, EscapeAfterTheLastAnswerEndsACompleteRun) {
    for (const FlowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        FlowRun r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
        CurrentSettings().QuestionCount = 10;
        ExerciseForm& form = *c.form();
        bool escaped = false, inPause = false;
        std::function<void()> play = [&] {
            if (!form.IsShown()) return;
            if (!form.Answering() && r.h.app().TopForm() == &form) {
                Answer answer = c.right(form);
                for (Control* press : answer.before) {
                    r.h.ClickOn(press);
                    r.h.app().WaitMs(kDoubleClickMs);
                }
                r.h.Tap(answer.last);
                if (form.AllAnswered()) {
                    r.h.app().WaitMs(50);
                    inPause = form.Answering();
                    escaped = true;
                    r.h.Press(SDLK_ESCAPE);
                }
            }
            r.h.At(r.h.clock().NowMs() + 37, play);
        };
        r.h.At(r.h.clock().NowMs() + 100, play);
        form.ShowModal();
        r.h.app().WaitMs(5000);
        ASSERT_TRUE(escaped);
        EXPECT_TRUE(inPause);
        EXPECT_FALSE(form.IsShown());
        EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
        EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
        if (c.form() != Forms().Form_labirynt) {
            EXPECT_EQ(CurrentRun().QuestionsLeft, 0);
        }
        auto* store = dynamic_cast<ProgressStore*>(Services().Progress.get());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Db().QueryInt("SELECT completed FROM runs ORDER BY id DESC LIMIT 1"), 1);
        std::vector<std::string> lines = test::LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "....:[Mistakes: 0]:....");
    }
}

// A press belongs to the task it was made on: the same number again at once answers the next
// question when that question came meanwhile (rows counted from both sides can share a number).
TEST(AnswerFlowTest, TheSameKeyAtOnceOnTheNextTaskIsJudged) {
    FlowRun r;
    auto& form = *static_cast<TForm_ktory_obrazek*>(Forms().Form_ktory_obrazek);
    auto number = [&](int step) {
        WhichStep s = WhichQuestion(step);
        return WhichAnswer(form.MarkedColumn[s.row - 1], s.fromLeft);
    };
    int stepsBefore = -1, stepsAfter = -1, same = -1;
    r.h.At(r.h.clock().NowMs() + 100, [&] {
        // Tasks are drawn until two steps in a row share their answer.
        for (int i = 0; i < 500 && same < 0; ++i) {
            form.FormShow();
            for (int step = 0; step < 8 && same < 0; ++step)
                if (number(step) == number(step + 1)) same = step;
        }
        if (same < 0) {
            r.h.Press(SDLK_ESCAPE);
            return;
        }
        for (int step = 0; step < same; ++step) {
            r.h.Tap((*form.Numbers)[number(step)]);
            r.h.app().WaitMs(kDoubleClickMs);
        }
        stepsBefore = form.QuestionStep;
        r.h.Tap((*form.Numbers)[number(same)]);
        r.h.ClickOnAt(r.h.clock().NowMs() + 150, (*form.Numbers)[number(same)]);
        r.h.At(r.h.clock().NowMs() + 300, [&] {
            stepsAfter = form.QuestionStep;
            r.h.Press(SDLK_ESCAPE);
        });
    });
    form.ShowModal();
    ASSERT_GE(same, 0);
    EXPECT_EQ(stepsAfter, stepsBefore + 2);
    EXPECT_EQ(CurrentRun().MistakeCount, 0);
}

}  // namespace
}  // namespace numi
