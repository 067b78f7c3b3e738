// The snake and the labyrinth: their draws as tables, and each screen through the real input path.
#include <gtest/gtest.h>

#include <set>

#include "app/form_registry.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/counting/labyrinth.h"
#include "exercises/counting/maze_layout.h"
#include "exercises/counting/snake.h"
#include "harness.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

TEST(SnakeDrawTest, StepsStayWithinTheRangeAndGamesAskFiftyDivStepClicks) {
    // The set of drawn steps is checked by its ends and its size together: with range 10 the ends
    // 2 and 10 and a size of 9 leave no room for a gap. Ranges below 2 still give step 2, and 99
    // is held to 20.
    const struct {
        int range, lowest, highest;
    } ranges[] = {{2, 2, 2}, {10, 2, 10}, {20, 2, 20}, {1, 2, 2}, {0, 2, 2}, {99, 2, 20}};
    for (const auto& c : ranges) {
        Random rng;
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 1000; ++seed) {
            rng.Seed(seed);
            seen.insert(DrawSkipStep(rng, c.range));
        }
        EXPECT_EQ(*seen.begin(), c.lowest) << c.range;
        EXPECT_EQ(*seen.rbegin(), c.highest) << c.range;
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << c.range;
    }
    // The clicks are the multiples of the step up to 50: 50 / 7 = 7 with the remainder dropped,
    // and both 17 and 20 give 2.
    for (auto [step, clicks] : {std::pair{2, 25}, {7, 7}, {20, 2}, {17, 2}}) EXPECT_EQ(ClicksInGame(step), clicks);
}

TEST(LabyrinthDrawTest, FourDifferentMazesAndAWholeNumberOfMazes) {
    Random rng;
    std::set<int> firsts;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        rng.Seed(seed);
        std::array<int, 4> order = DrawMazeOrder(rng);
        // A set drops duplicates, so a size of 4 proves that no maze comes twice in one order.
        std::set<int> mazes(order.begin(), order.end());
        ASSERT_EQ(mazes.size(), 4u);
        ASSERT_GE(*mazes.begin(), 1);
        ASSERT_LE(*mazes.rbegin(), 6);
        firsts.insert(order[0]);
    }
    // Over the 500 seeds each of the six mazes has to come first at least once, so a draw that
    // could never begin with one of them fails.
    EXPECT_EQ(firsts.size(), 6u);
    // A range is cut down to whole tens, one maze for ten numbers: 25 gives 20. Below ten it is
    // raised to 10, and above forty it is held at 40.
    for (auto [range, usable] : {std::pair{10, 10}, {20, 20}, {40, 40}, {25, 20}, {5, 10}, {0, 10}, {100, 40}})
        EXPECT_EQ(UsableLabyrinthRange(range), usable) << range;
}

// Inheriting the constructors lets a test pass settings text, or nothing to run on the defaults.
struct ScreenRun : test::AllForms {
    using AllForms::AllForms;
};

// Step by step: the head takes no clicks, a wrong link and a framed one count as mistakes, the
// game ends past 50 and the creature walks once a game.
TEST(SnakeScreenTest, MultiplesFramedWrongClicksCountedTheHeadIgnored) {
    ScreenRun r("[Zakresy]\r\nwaz=7\r\n");
    auto* form = static_cast<TForm_waz*>(Forms().Form_waz);
    CurrentSettings().QuestionCount = 10;  // two games
    int64_t t = r.h.clock().NowMs();
    // ShowModal does not return until the form closes, so the clicks are queued on the test clock
    // beforehand and run from inside its loop.
    r.h.At(t + 100, [&] {
        int step = form->SkipStep;
        EXPECT_EQ(CurrentRun().QuestionsLeft, 2);
        r.h.ClickOn((*form->Links)[1]);
        EXPECT_EQ(CurrentRun().MistakeCount, 0);
        // The step is at least 2, so step + 1 is never one of its multiples and is certain to be a
        // wrong link.
        r.h.ClickOn((*form->Links)[step + 1]);
        EXPECT_EQ(CurrentRun().MistakeCount, 1);
        r.h.ClickOn((*form->Links)[step]);
        EXPECT_TRUE((*form->Frames)[step]->Visible());
        r.h.app().WaitMs(kDoubleClickMs);  // not the rest of a double click
        r.h.ClickOn((*form->Links)[step]);  // already framed: a mistake
        EXPECT_EQ(CurrentRun().MistakeCount, 2);
        // Starts at the second multiple because the first is already framed and clicking it again
        // would count as a mistake. The last click of the loop finishes the game, so the checks
        // that follow see the next one.
        for (int k = 2 * step; k <= 50; k += step) r.h.ClickOn((*form->Links)[k]);
        EXPECT_EQ(CurrentRun().QuestionsLeft, 1);
        for (int k = 1; k <= 50; ++k) EXPECT_FALSE((*form->Frames)[k]->Visible());  // a new game
        EXPECT_TRUE(form->Label_cyfra->Visible());
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    // The division is in whole numbers: 887 / 2 = 443, 443 / 3 = 147, one more step makes 148, and
    // 3 * 148 - 87 = 357. Two walks, or none, would leave a different place.
    EXPECT_EQ(CurrentRun().CreatureX, -87 + 3 * ((887 / 2) / 3 + 1));
}

// A wrong link is crossed out where it lies for a moment, without holding the screen: the count
// goes up at once, the cross goes after 600 ms, and Escape in the middle leaves at once; the next
// run starts without it.
TEST(SnakeScreenTest, AWrongLinkIsCrossedOutForAMoment) {
    ScreenRun r("[Zakresy]\r\nwaz=7\r\n");
    auto* form = static_cast<TForm_waz*>(Forms().Form_waz);
    Image* cross = form->Image_krzyzyk;
    int64_t t = r.h.clock().NowMs();
    // The callbacks only record what they see in these locals, which they hold by reference, and
    // the checks come after ShowModal has returned.
    bool crossed = false, counted = false, goneAfter = false, stillAt500 = false;
    Point crossAt{}, wrongAt{};
    r.h.At(t + 100, [&] {
        int wrong = form->SkipStep + 1;
        // The expected place comes from the same function that lays out the links, so the cross is
        // compared with the link and not with fixed coordinates.
        wrongAt = TForm_waz::LinkPlace(wrong);
        r.h.Tap((*form->Links)[wrong]);
        crossed = cross->Visible();
        crossAt = {cross->Left(), cross->Top()};
        counted = CurrentRun().MistakeCount == 1;
    });
    // The looks at 500 and 650 ms after the click stand on either side of the 600 ms life of the
    // cross.
    r.h.At(t + 100 + 500, [&] { stillAt500 = cross->Visible(); });
    r.h.At(t + 100 + 650, [&] {
        goneAfter = !cross->Visible();
        // Again, and Escape while it shows.
        r.h.Tap((*form->Links)[form->SkipStep + 2]);
        r.h.Press(SDLK_ESCAPE);
    });
    int64_t started = r.h.clock().NowMs();
    form->ShowModal();
    EXPECT_TRUE(crossed);
    EXPECT_EQ(crossAt.x, wrongAt.x);
    EXPECT_EQ(crossAt.y, wrongAt.y);
    EXPECT_TRUE(counted);
    EXPECT_TRUE(stillAt500);
    EXPECT_TRUE(goneAfter);
    // The form was open for 750 ms on the test clock. The second click came at 750 too, so waiting
    // for a 600 ms cross would have made it 1350.
    EXPECT_EQ(r.h.clock().NowMs() - started, 100 + 650) << "Escape waits for no cross";
    bool clearAtStart = false;
    // Opens the same form object again, where a cross left visible by the Escape would still show.
    r.h.At(r.h.clock().NowMs() + 100, [&] {
        clearAtStart = !cross->Visible();
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_TRUE(clearAtStart);
}

TEST(SnakeScreenTest, AWholeRunOfTheSmallestStepEndsOnTheSummary) {
    // A range of 2 leaves 2 as the single possible step, so the clicks can be written out without
    // asking for the draw.
    ScreenRun r("[Zakresy]\r\nwaz=2\r\n");
    auto* form = static_cast<TForm_waz*>(Forms().Form_waz);
    CurrentSettings().QuestionCount = 10;
    int64_t t = r.h.clock().NowMs();
    int clicks = 0;
    for (int game = 0; game < 2; ++game)
        r.h.At(t + 100 + 5000 * game, [&] {
            EXPECT_EQ(form->SkipStep, 2);
            // Each game has 25 multiples of 2 up to 50, so the two batches bring the counter to
            // 50.
            for (int k = 2; k <= 50; k += 2, ++clicks) r.h.ClickOn((*form->Links)[k]);
        });
    std::string mistakes;
    // The caption is read while the summary is up; Space then closes it.
    r.h.At(t + 100 + 5000 + 4000, [&] {
        mistakes = Forms().Form_podsumowanie->Label_bledy->Caption();
        r.h.Press(SDLK_SPACE);
    });
    form->ShowModal();
    r.h.app().WaitMs(2000);
    EXPECT_EQ(clicks, 50);
    EXPECT_EQ(mistakes, "0");
}

// Stations in order: a wrong station counts and changes nothing, the animal jumps, the grid
// counts, double clicks are dropped; the next maze carries on with 11..20.
TEST(LabyrinthScreenTest, StationsInOrderThroughTwoMazesToTheSummary) {
    // A range of 20 means two mazes, the zero switch adds station 0 to the first, and Logi=1 turns
    // on the log read at the end.
    ScreenRun r("[Zakresy]\r\nlabirynt=20\r\n[Zero]\r\nlabirynt=1\r\n[inne]\r\nLogi=1\r\n");
    auto* form = static_cast<TForm_labirynt*>(Forms().Form_labirynt);
    int64_t t = r.h.clock().NowMs();
    std::vector<int> mazes;
    r.h.At(t + 100, [&] {
        EXPECT_EQ(form->NextNumber, 0);
        EXPECT_TRUE(form->Btn[0]->Visible());
        r.h.ClickOn(form->Btn[3]);  // wrong: 0 comes first
        EXPECT_EQ(CurrentRun().MistakeCount, 1);
        EXPECT_TRUE(form->Btn[3]->Visible());
        r.h.ClickOn(form->Btn[0]);
        EXPECT_EQ(form->Label_liczba->Caption(), "0");
        EXPECT_FALSE((*form->Grid)[1]->Visible());  // zero shows no picture
        // Maze numbers run from 1 to 6 while the layout table counts from 0, hence the minus one.
        const maze::Layout& layout = maze::kLayouts[form->MazeOrder[0] - 1];
        for (int i = 1; i <= 10; ++i) {
            // The place is taken before the first click, so both clicks fall on the same spot even
            // though the first one moves the game on.
            Rect b = form->Btn[i]->FormBounds();
            // A double click: the second arrives while the first is handled and is dropped.
            r.h.Click(b.x + 5, b.y + 5);
            r.h.ClickAt(r.h.clock().NowMs() + 1, b.x + 5, b.y + 5);
            // Gives a second click that is still queued the chance to arrive now, before the loop
            // turns to the next station.
            r.h.app().ProcessMessages();
            if (i == 5) {
                EXPECT_EQ(form->Image_zwierz->Left(), layout.stations[5].left + 4);
                int shown = 0;
                // Counts the visible pictures by adding booleans. After stations 0 to 5 there are
                // five, as zero adds none.
                for (int k = 1; k <= 40; ++k) shown += (*form->Grid)[k]->Visible();
                EXPECT_EQ(shown, 5);
            }
        }
    });
    r.h.At(t + 100 + 4000, [&] {
        mazes.push_back(form->MazeIndex);
        // The second maze uses the same buttons with new captions: button i now stands for 10 + i,
        // and button 0 is hidden because zero belongs to the first maze.
        EXPECT_EQ(form->Btn[1]->Caption(), "11");
        EXPECT_EQ(form->NextNumber, 11);
        EXPECT_FALSE(form->Btn[0]->Visible());
        for (int i = 1; i <= 10; ++i) r.h.ClickOn(form->Btn[i]);
    });
    std::string mistakes;
    r.h.At(t + 100 + 8000, [&] {
        mistakes = Forms().Form_podsumowanie->Label_bledy->Caption();
        r.h.Press(SDLK_SPACE);
    });
    form->ShowModal();
    r.h.app().WaitMs(2000);
    // The one entry shows that the callback ran once and found the second maze on the screen.
    EXPECT_EQ(mazes, std::vector<int>{2});
    // The only mistake is the early click on station 3. A second half of a double click that got
    // through would meet a station already passed, and would raise this count.
    EXPECT_EQ(mistakes, "1");
    EXPECT_NE(form->MazeOrder[0], form->MazeOrder[1]);
    std::string log = test::ReadFile(LogPath());
    EXPECT_NE(log.find("[-] Zadanie 0 odpowiedź 3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[+] Zadanie 20 odpowiedź 20\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '+'), 21);  // 0..20, each once
}

TEST(LabyrinthScreenTest, WithoutZeroOneMazeEndsAtTenAndEscapeLeavesEarly) {
    {
        // The braces end the first run, with its forms and clock, before the second one is built.
        ScreenRun r;
        auto* form = static_cast<TForm_labirynt*>(Forms().Form_labirynt);
        int64_t t = r.h.clock().NowMs();
        bool summary = false;
        r.h.At(t + 100, [&] {
            EXPECT_FALSE(form->Btn[0]->Visible());
            for (int i = 1; i <= 10; ++i) r.h.ClickOn(form->Btn[i]);
        });
        // The two looks, at 2100 and 2400 ms, stand on either side of the 2.2 s pause: no summary
        // at the first, the summary at the second.
        r.h.At(t + 100 + 2100, [&] { summary = Forms().Form_podsumowanie->IsShown(); });
        r.h.At(t + 100 + 2400, [&] {
            EXPECT_TRUE(Forms().Form_podsumowanie->IsShown());
            r.h.Press(SDLK_SPACE);
        });
        form->ShowModal();
        r.h.app().WaitMs(1000);
        EXPECT_FALSE(summary);  // 2.2 s with the animal at the food first
    }
    {
        ScreenRun r;
        auto* form = static_cast<TForm_labirynt*>(Forms().Form_labirynt);
        int64_t t = r.h.clock().NowMs();
        r.h.At(t + 100, [&] { r.h.ClickOn(form->Btn[1]); });
        // Escape comes 200 ms after the first station, with nine still to go, so the run must
        // close without a summary and with the m0a.numi tune playing.
        r.h.KeyAt(t + 300, SDLK_ESCAPE);
        form->ShowModal();
        EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
        EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
    }
}

}  // namespace
}  // namespace numi
