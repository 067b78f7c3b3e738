// The end of a run: the questions right at the first try out of those asked, the stars for them,
// and the two big buttons that lead on, "again" and "menu".
#include <gtest/gtest.h>

#include "app/form_registry.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/run_score.h"
#include "exercises/summary_form.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"

namespace numi {
namespace {

TEST(RunScoreTest, StarsByTheShareOfQuestionsMissedAtTheFirstTry) {
    const struct {
        int right, asked, stars;
    } cases[] = {
        {10, 10, 3}, {1, 1, 3},             // none missed
        {8, 10, 2},  {32, 40, 2}, {4, 5, 2},  // a fifth or less
        {7, 10, 1},  {1, 10, 1},  {2, 3, 1},  // more, but something right at once
        {0, 10, 0},  {0, 0, 0},             // nothing right at once, or nothing asked
    };
    for (const auto& c : cases) EXPECT_EQ(StarsFor(c.right, c.asked), c.stars) << c.right << " of " << c.asked;
}

// Answers in the order given: right or wrong, whether the question is one asked again, and
// whether a right answer leaves more of its question to find (nine tiles, several of them right).
TEST(RunScoreTest, EachQuestionCountsOnceByItsFirstAnswer) {
    struct Given {
        bool right, askedAgain, ends = true;
    };
    const struct {
        const char* what;
        std::vector<Given> answers;
        int asked, right;
    } cases[] = {
        {"right at once", {{true, false}, {true, false}}, 2, 2},
        {"wrong twice, then right: one question, missed", {{false, false}, {false, false}, {true, false}}, 1, 0},
        {"a miss spoils only its own question", {{false, false}, {true, false}, {true, false}}, 2, 1},
        {"a question asked again counts no more, right or wrong",
         {{false, false}, {true, false}, {true, false}, {false, true}, {true, true}, {true, false}}, 3, 2},
        {"a wrong answer left unfinished is no question", {{true, false}, {false, false}}, 1, 1},
        {"three right picks make one question, right at once",
         {{true, false, false}, {true, false, false}, {true, false, true}}, 1, 1},
        {"a wrong pick after a right first one does not spoil it",
         {{true, false, false}, {false, false}, {true, false, true}}, 1, 1},
        {"a wrong first pick spoils the whole question", {{false, false}, {true, false, false}, {true, false, true}}, 1, 0},
    };
    for (const auto& c : cases) {
        FirstAnswers count;
        for (Given g : c.answers) count.Answer(g.right, g.askedAgain, g.ends);
        EXPECT_EQ(count.Asked(), c.asked) << c.what;
        EXPECT_EQ(count.Right(), c.right) << c.what;
    }
}

// Launched from the menu's panel, a run of mixed sums ends on the summary; "again" (clicked, then
// Enter) plays the same exercise with the same launch and a tune of its own, Escape ("menu") goes
// back to the menu and its tune. The summary's words are in the chosen language.
TEST(SummaryTest, AgainPlaysTheSameExerciseOnceMoreAndEscapeGoesBackToTheMenu) {
    for (const auto& [language, again, menu] :
         {std::tuple{"english", "Again", "Menu"}, std::tuple{"polski", "Jeszcze raz", "Menu"}}) {
        SCOPED_TRACE(language);
        test::AllForms f(std::string("[inne]\r\nLanguage=") + language + "\r\n");
        CurrentSettings().QuestionCount = 10;
        auto& form = *static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
        TForm_podsumowanie& summary = *Forms().Form_podsumowanie;
        int runs = 0, mixedRuns = 0, summaries = 0;
        bool inRun = false;
        std::vector<std::string> tuneAtStart, captions;
        std::function<void()> play = [&] {
            Form* top = f.h.app().TopForm();
            if (top == &summary && summary.IsShown()) {
                inRun = false;
                ++summaries;
                captions = {summary.Btn_znowu->Caption(), summary.Btn_menu->Caption()};
                if (summaries == 3) return f.h.Press(SDLK_ESCAPE);
                f.h.At(f.h.clock().NowMs() + 37, play);
                if (summaries == 1) f.h.Tap(summary.Btn_znowu);
                else f.h.Press(SDLK_RETURN);
                return;
            }
            f.h.At(f.h.clock().NowMs() + 37, play);
            if (top != &form || !form.IsShown() || form.Answering()) return;
            if (!inRun) {
                inRun = true;
                ++runs;
                mixedRuns += form.Launched().mixed;
                tuneAtStart.push_back(f.sound->playingMusic);
            }
            for (char d : std::to_string(form.Question().answer)) f.h.Press(static_cast<SDL_Keycode>(SDLK_0 + (d - '0')));
        };
        f.h.Press(SDLK_F2);
        f.h.At(f.h.clock().NowMs() + 100, play);
        f.h.Tap(f.menu->Find("Btn_d5"));
        f.h.app().WaitMs(10 * 60 * 1000);

        EXPECT_EQ(summaries, 3);
        EXPECT_EQ(runs, 3);
        EXPECT_EQ(mixedRuns, 3);
        ASSERT_EQ(tuneAtStart.size(), 3u);
        for (const std::string& tune : tuneAtStart) EXPECT_NE(tune, "m0a.numi");
        EXPECT_EQ(captions, (std::vector<std::string>{again, menu}));
        EXPECT_FALSE(summary.IsShown());
        EXPECT_FALSE(form.IsShown());
        EXPECT_EQ(f.h.app().TopForm(), f.menu);
        EXPECT_EQ(f.sound->playingMusic, "m0a.numi");
    }
}

}  // namespace
}  // namespace numi
