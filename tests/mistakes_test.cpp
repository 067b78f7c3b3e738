// Mistakes that come back: the deck that decides when, the question functions that take the
// missed questions first, and a real run of the addition screen with the switch on.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/form_registry.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/addsub/add_subtract_questions.h"
#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/compare/compare_questions.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/muldiv/multiplication_questions.h"
#include "exercises/operands.h"
#include "exercises/mistake_deck.h"
#include "exercises/muldiv/table_questions.h"
#include "harness.h"
#include "progress/progress_opening.h"
#include "progress/progress_store.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

// One run through the deck: at each asking, whether the question is answered wrong, and what the
// deck gave ("" for a new question).
struct Asking {
    bool wrong;
    const char* expected;
};

TEST(MistakeDeckTest, WhatComesBackAndWhen) {
    const struct {
        const char* what;
        std::vector<std::string> missedBefore;
        int tasks;
        std::vector<Asking> run;  // each asking takes one task
    } cases[] = {
        {"missed facts first, at most a third of the run",
         {"a", "b", "c", "d"}, 10,
         {{false, "a"}, {false, "b"}, {false, "c"}, {false, ""}, {false, ""}, {false, ""}, {false, ""}, {false, ""},
          {false, ""}, {false, ""}}},
        {"a short run takes fewer", {"a", "b"}, 5, {{false, "a"}, {false, ""}, {false, ""}, {false, ""}, {false, ""}}},
        {"a wrong answer comes again after two others",
         {}, 6, {{true, ""}, {false, ""}, {false, ""}, {false, "q1"}, {false, ""}, {false, ""}}},
        {"and before the run ends, however late it was missed",
         {}, 4, {{false, ""}, {false, ""}, {true, ""}, {false, "q3"}}},
        {"two waiting with two tasks left both come",
         {}, 4, {{true, ""}, {true, ""}, {false, "q1"}, {false, "q2"}}},
        {"missed again when asked again: not a third time",
         {}, 6, {{true, ""}, {false, ""}, {false, ""}, {true, "q1"}, {false, ""}, {false, ""}}},
        {"a carried fact missed again comes again in the run",
         {"x"}, 6, {{true, "x"}, {false, ""}, {false, ""}, {false, "x"}, {false, ""}, {false, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MistakeDeck deck(c.missedBefore, c.tasks);
        int left = c.tasks;
        ASSERT_EQ(static_cast<int>(c.run.size()), c.tasks);  // the run's count is the parent's
        for (size_t i = 0; i < c.run.size(); ++i, --left) {
            std::optional<std::string> next = deck.Next(left);
            std::string asked = next ? *next : "q" + std::to_string(i + 1);
            EXPECT_EQ(next.value_or(""), c.run[i].expected) << "asking " << i + 1;
            if (c.run[i].wrong) deck.Missed(asked);
        }
        EXPECT_EQ(deck.Next(0), std::nullopt);
    }
}

TEST(MistakeDeckTest, QuestionFunctionsTakeTheMissedFirst) {
    Random rng;
    const struct {
        std::vector<std::string> first;
        bool subtraction;
        int range;
        bool zero;
        const char* expected;  // nullptr: a new draw
    } addSub[] = {
        {{"7 + 5 =?"}, false, 20, false, "7 + 5 ="},
        {{"12 \u2013 5 =?"}, true, 20, false, "12 \u2013 5 ="},
        {{"12 \u2013 5 =?"}, false, 20, false, nullptr},  // not this kind
        {{"17 + 5 =?"}, false, 20, false, nullptr},       // beyond the range now set
        {{"7 + 0 =?"}, false, 20, false, nullptr},        // zero is off
        {{"7 + 0 =?"}, false, 20, true, "7 + 0 ="},
        {{"rubbish", "3 + 4 ="}, false, 10, false, "3 + 4 ="},
        {{"3 + 4 = 9"}, false, 10, false, nullptr},
    };
    for (const auto& c : addSub) {
        AddSubQuestion q = DrawAddSubQuestion(c.first, rng, c.subtraction, c.range, c.zero);
        if (c.expected) {
            EXPECT_EQ(AddSubText(q), c.expected);
            EXPECT_EQ(q.answer, q.subtraction ? q.first : q.first + q.second);
        } else {
            EXPECT_EQ(q.subtraction, c.subtraction);
        }
    }
    const struct {
        std::string text;
        TableMode mode;
        int factor;
        bool taken;
    } tables[] = {
        {"3 \u00B7 4 =?", TableMode::Multiplication, 0, true},
        {"3 \u00B7 4 =?", TableMode::Multiplication, 3, true},
        {"3 \u00B7 4 =?", TableMode::Multiplication, 5, false},
        {"3 \u00B7 4 =?", TableMode::Division, 0, false},
        {"24 : 6 =?", TableMode::Mixed, 0, true},
        {"24 : 6 =?", TableMode::Division, 4, false},
        {"25 : 6 =?", TableMode::Division, 0, false},
    };
    for (const auto& c : tables) {
        TableTask t = DrawTableTask({c.text}, rng, c.mode, c.factor, c.factor);
        EXPECT_EQ(TableTaskText(t) + "?" == c.text, c.taken) << c.text;
    }
    // With nothing to ask again the generator gives what it always gave.
    Random a, b;
    a.Seed(77);
    b.Seed(77);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(AddSubText(DrawAddSubQuestion({}, a, false, 20, true)), AddSubText(DrawAddSubQuestion(b, false, 20, true)));
        EXPECT_EQ(TableTaskText(DrawTableTask({}, a, TableMode::Mixed, 0, 0)), TableTaskText(DrawTableTask(b, TableMode::Mixed, 0, 0)));
    }
}

// The other screens' question functions: a missed question is taken when the settings now set
// allow it, and then states itself exactly as the screen recorded it (so that the store's "asked
// again" and "missed" are one question); else a new one is drawn.
TEST(MistakeDeckTest, EveryKindOfQuestionComesBackAsItWasStated) {
    using Draw = std::function<std::string(const std::vector<std::string>&, Random&)>;
    auto count = [](int range, bool zero) -> Draw {
        return [=](auto& missed, Random& rng) { return std::to_string(DrawPictureCount(missed, rng, range, zero)); };
    };
    auto dots = [](bool zero) -> Draw {
        return [=](auto& missed, Random& rng) {
            DotCardsTask t = DrawDotCards(missed, rng, zero);
            std::set<int> cards(t.cards.begin(), t.cards.end());
            // Nine different cards, the sought count among them, all of the zero switch's counts.
            bool fair = cards.size() == 9 && cards.count(t.sought) && *cards.begin() >= (zero ? 0 : 1) && *cards.rbegin() <= 10;
            return fair ? std::to_string(t.sought) : "unfair cards";
        };
    };
    auto compare = [](int left, int right, bool zero) -> Draw {
        return [=](auto& missed, Random& rng) {
            Comparison c = DrawComparison(missed, rng, left, right, zero);
            return c.sign == SignOf(c.left, c.right) ? ComparisonText(c) : "wrong sign";
        };
    };
    auto dotSum = [](bool subtraction, int range) -> Draw {
        return [=](auto& missed, Random& rng) { return DotTaskText(DrawDotQuestion(missed, rng, subtraction, range, false)); };
    };
    auto sign = [](int range) -> Draw {
        return [=](auto& missed, Random& rng) {
            SignEquation e = DrawSignEquation(missed, rng, range, false);
            return SignFits(e, e.sign) ? MissingSignText(e.left, e.right, e.result) : "sign does not fit";
        };
    };
    auto timesDivided = [](auto& missed, Random& rng) {
        TimesDividedEquation e = DrawTimesDivided(missed, rng);
        return TimesDividedFits(e, e.sign) ? MissingSignText(e.left, e.right, e.result) : "sign does not fit";
    };
    auto drill = [](int factor) -> Draw {
        return [=](auto& missed, Random& rng) {
            DrillQuestion q = DrawDrillQuestion(missed, rng, factor);
            return q.product == q.groups * q.groupSize ? WorkedSum(q.groups, q.groupSize) : "wrong product";
        };
    };
    const struct {
        const char* what;
        std::string missed;
        Draw draw;
        bool taken;
    } cases[] = {
        {"count", "7", count(10, false), true},
        {"count without zero", "0", count(10, false), false},
        {"count with zero", "0", count(10, true), true},
        {"count beyond the range", "15", count(10, false), false},
        {"count with a tail", "7x", count(10, false), false},
        {"dots", "4", dots(false), true},
        {"dots without zero", "0", dots(false), false},
        {"dots with zero", "0", dots(true), true},
        {"dots beyond ten", "11", dots(true), false},
        {"compare", "7 ? 12", compare(10, 20, false), true},
        {"compare beyond the right limit", "7 ? 12", compare(10, 10, false), false},
        {"compare without zero", "0 ? 3", compare(10, 10, false), false},
        {"dot sum", "3 + 4 = ?", dotSum(false, 10), true},
        {"dot sum as a difference", "3 + 4 = ?", dotSum(true, 10), false},
        {"dot difference", "7 - 4 = ?", dotSum(true, 10), true},
        {"dot sum beyond the range", "6 + 4 = ?", dotSum(false, 9), false},
        {"missing plus", "3 ? 4 = 7", sign(10), true},
        {"missing minus", "7 ? 4 = 3", sign(10), true},
        {"no sign fits", "3 ? 4 = 8", sign(10), false},
        {"sign beyond the range", "60 ? 50 = 110", sign(100), false},
        {"missing times", "3 ? 4 = 12", timesDivided, true},
        {"missing divided", "12 ? 4 = 3", timesDivided, true},
        {"divided by zero", "0 ? 0 = 0", timesDivided, false},
        {"quotient beyond ten", "110 ? 10 = 11", timesDivided, false},
        {"drill", "4+4+4=3\u00B74=", drill(3), true},
        {"drill of any table", "4+4+4=3\u00B74=", drill(0), true},
        {"drill of another table", "4+4+4=3\u00B74=", drill(5), false},
        {"drill whose sum is wrong", "4+4=3\u00B74=", drill(3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed : {1u, 2u, 3u}) {
            Random rng, same;
            rng.Seed(seed);
            same.Seed(seed);
            std::string drawn = c.draw({"rubbish", c.missed}, rng);
            // Not taken, the draw is what it always was.
            EXPECT_EQ(drawn, c.taken ? c.missed : c.draw({}, same));
        }
    }
}

const char* const kComeBackSettings =
    "[inne]\r\nPowrotBledow=1\r\nLanguage=english\r\n[Zakresy]\r\nliczba_pytan=10\r\ndodawanie=20\r\n";

TForm_dodawanie_odejmowanie2& AdditionForm() {
    return *static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
}

// A run of the addition screen played by key presses to its summary: the first question is
// answered wrong once, and (when asked) again the first time it comes back; each time the child
// then puts it right. Every other answer is right.
struct AdditionRun {
    std::vector<std::string> asked;  // each question at its first answer
    std::string missed;
    int wrongGiven = 0;
    test::SummaryLook summary;

    AdditionRun(test::HeadlessApp& h, bool missAgain) {
        auto& form = AdditionForm();
        bool wrongAgain = false;
        std::function<void()> play = [&] {
            if (Forms().Form_podsumowanie->IsShown()) {
                summary.Take(h);
                return;
            }
            if (!form.IsShown()) return;
            if (!form.Answering() && h.app().TopForm() == &form) {
                std::string text = AddSubText(form.Question());
                bool firstAnswer = form.WrongTries == 0;
                if (firstAnswer) asked.push_back(text);
                bool wrong = firstAnswer && (asked.size() == 1 || (missAgain && text == missed && !wrongAgain));
                if (wrong) {
                    if (asked.size() == 1) missed = text;
                    else wrongAgain = true;
                    ++wrongGiven;
                }
                int expected = form.Question().answer;
                // A wrong number as long as the right one, so that it is judged when typed.
                int typed = !wrong ? expected : expected % 10 == 9 ? expected - 1 : expected + 1;
                for (char d : std::to_string(typed)) h.Press(static_cast<SDL_Keycode>(SDLK_0 + (d - '0')));
            }
            h.At(h.clock().NowMs() + 37, play);
        };
        h.At(h.clock().NowMs() + 100, play);
        form.ShowModal();
        h.app().WaitMs(10000);
    }
};

// The first question of the next run, then leaving it.
std::string FirstQuestionOfTheNextRun(test::HeadlessApp& h) {
    std::string first;
    h.At(h.clock().NowMs() + 100, [&] {
        first = AddSubText(AdditionForm().Question());
        h.Press(SDLK_ESCAPE);
    });
    AdditionForm().ShowModal();
    return first;
}

// With the switch on: a question answered wrong comes again in the run, the summary counts the
// first asking's mistake only and the run keeps its ten questions; the next run starts with the
// fact, missed again on its second asking.
TEST(MistakesComeBackTest, AMissedSumComesAgainInTheRunAndInTheNext) {
    test::AllForms f(kComeBackSettings);
    AdditionRun run(f.h, true);
    ASSERT_EQ(run.wrongGiven, 2);
    EXPECT_TRUE(run.summary.shown);
    EXPECT_EQ(run.summary.mistakes, "1") << "the mistake of the second asking is not counted again";
    // Ten askings, one of them the missed sum again: nine questions, eight right at once.
    EXPECT_EQ(run.summary.count, "8 of 9 right");
    EXPECT_EQ(run.summary.stars, 2);
    EXPECT_EQ(run.asked.size(), 10u) << "the run keeps the parent's number of questions";
    // Asked again after two others (a new draw may happen to bring it once more).
    ASSERT_GE(run.asked.size(), 4u);
    EXPECT_EQ(run.asked[3], run.missed);
    // Missed again, then right once since: still to learn, so the next run starts with it.
    EXPECT_EQ(Services().Progress->MissedQuestions("Form_dodawanie_odejmowanie2", 5), std::vector<std::string>{run.missed + "?"});
    EXPECT_EQ(FirstQuestionOfTheNextRun(f.h), run.missed);
}

// Two children each play a run with a mistake; numi starts again on the same file: both are
// there with their own history, and each child's next run starts with that child's missed sum.
TEST(MistakesComeBackTest, EachChildsHistoryOutlivesARestart) {
    test::TempDir dir;
    const fs::path file = dir.path() / "progress.sqlite";
    std::vector<int64_t> ids;
    std::vector<std::string> missed;
    {
        test::AllForms f(kComeBackSettings);
        Services().ProgressFile = file;
        StartProgress();
        for (const char* name : {"Ola", "Ben"}) {
            ids.push_back(Services().Progress->AddChild(name, 7));
            Services().Progress->ChooseChild(ids.back());
            AdditionRun run(f.h, false);
            ASSERT_EQ(run.wrongGiven, 1);
            missed.push_back(run.missed);
        }
    }
    test::AllForms f(kComeBackSettings);
    Services().ProgressFile = file;
    StartProgress();
    ProgressKeeper& keeper = *Services().Progress;
    ASSERT_EQ(keeper.Children().size(), 3u);
    EXPECT_EQ(keeper.Children()[1].name, "Ola");
    EXPECT_EQ(keeper.Children()[2].name, "Ben");
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(keeper.Children()[i + 1].name);
        EXPECT_EQ(keeper.RunCount(ids[i]), 1);
        keeper.ChooseChild(ids[i]);
        EXPECT_EQ(keeper.MissedQuestions("Form_dodawanie_odejmowanie2", 5), std::vector<std::string>{missed[i] + "?"});
        EXPECT_EQ(FirstQuestionOfTheNextRun(f.h), missed[i]);
    }
}

}  // namespace
}  // namespace numi
