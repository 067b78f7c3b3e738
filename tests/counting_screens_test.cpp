// Find the dots, mark the pictures and which picture: their draws as tables over many seeds, and
// each screen through the real input path.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/form_registry.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/counting/find_dots.h"
#include "exercises/counting/mark_pictures.h"
#include "exercises/counting/which_picture.h"
#include "harness.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

// Each seed gives one repeatable draw, so a failure names the seed that brings it back. Both
// ranges are tried: 1..10, and 0..10 when zero is allowed.
TEST(CountingDrawTest, DotCardsAreNineDifferentCountsWithTheSoughtOneAmongThem) {
    for (bool zero : {false, true}) {
        Random rng;
        std::set<int> soughtSeen;
        for (uint32_t seed = 0; seed < 2000; ++seed) {
            rng.Seed(seed);
            DotCardsTask t = DrawDotCards(rng, zero);
            // A set drops duplicates, so nine entries mean nine different counts. It is also
            // sorted, which makes its first and last entries the lowest and highest card.
            std::set<int> counts(t.cards.begin(), t.cards.end());
            ASSERT_EQ(counts.size(), 9u) << seed;
            ASSERT_GE(*counts.begin(), zero ? 0 : 1);
            ASSERT_LE(*counts.rbegin(), 10);
            // 1..10 leaves one value out, 0..10 two.
            ASSERT_EQ((zero ? 11u : 10u) - counts.size(), zero ? 2u : 1u);
            ASSERT_TRUE(counts.count(t.sought)) << seed;
            soughtSeen.insert(t.sought);
        }
        // Over the 2000 draws every value of the range must have been the sought one at least
        // once, zero included when it is allowed.
        EXPECT_EQ(soughtSeen.size(), zero ? 11u : 10u);
    }
}

// A row has two numbers: left counts columns from the left edge, right counts them from the right
// edge. With ten columns the two counts of one picture add up to 11, so a right number of 8 means
// column 3, which is what fromLeftColumn holds.
TEST(CountingDrawTest, MarkRowsPointFromBothSides) {
    Random rng;
    bool sawOneTarget = false;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        rng.Seed(seed);
        MarkRowsTask t = DrawMarkRows(rng);
        int targets = 0;
        for (int r = 1; r <= 5; ++r) {
            ASSERT_EQ(t.right[r - 1], 11 - t.fromLeftColumn[r - 1]);
            std::set<int> marked;
            for (int c = 1; c <= 10; ++c)
                if (IsMarked(t, r, c)) marked.insert(c);
            // The left number counted from the left, the right number counted from the right.
            EXPECT_EQ(marked, (std::set<int>{t.left[r - 1], 11 - t.right[r - 1]}));
            targets += static_cast<int>(marked.size());
            // Both numbers may point at the same picture, as in "3 ; 8". Such a row has one
            // target, not two, and marks must count it once or the task could not be finished.
            sawOneTarget |= marked.size() == 1;
        }
        ASSERT_EQ(t.marks, targets) << seed;
    }
    EXPECT_TRUE(sawOneTarget);
    // Row 1 has both its numbers on column 3. Row 2 is "1 ; 1", which marks the two ends, columns
    // 1 and 10.
    MarkRowsTask fixed;
    fixed.left = {3, 1, 10, 5, 2};
    fixed.fromLeftColumn = {3, 10, 1, 6, 9};
    fixed.right = {8, 1, 10, 5, 2};
    EXPECT_EQ(MarkRowText(fixed, 1), "3 ; 8");
    EXPECT_TRUE(IsMarked(fixed, 2, 1) && IsMarked(fixed, 2, 10));
    EXPECT_FALSE(IsMarked(fixed, 2, 5));
}

// Two steps go to each row, the even one asking from the left and the odd one from the right: step
// 7 is the right-hand question of row 4.
TEST(CountingDrawTest, WhichPictureAsksLeftThenRightRowByRow) {
    const struct {
        int step, row;
        bool fromLeft;
    } steps[] = {{0, 1, true}, {1, 1, false}, {2, 2, true}, {7, 4, false}, {8, 5, true}, {9, 5, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(WhichQuestion(s.step).row, s.row) << s.step;
        EXPECT_EQ(WhichQuestion(s.step).fromLeft, s.fromLeft) << s.step;
    }
    const struct {
        int column, left, right;
    } answers[] = {{1, 1, 10}, {10, 10, 1}, {4, 4, 7}};
    for (const auto& a : answers) {
        EXPECT_EQ(WhichAnswer(a.column, true), a.left);
        EXPECT_EQ(WhichAnswer(a.column, false), a.right);
    }
}

// --- the screens

struct ScreenRun : test::AllForms {
    using AllForms::AllForms;
};

// Gives the index of the first card that is the sought one (right) or is not (wrong), or -1 if
// there is none. The wrong card is therefore card 0, or card 1 when card 0 is sought. Callers use
// the result as an index unchecked, relying on a draw that holds the sought count among different
// ones.
int CardOf(const DotCardsTask& t, bool right) {
    for (int k = 0; k < 9; ++k)
        if ((t.cards[k] == t.sought) == right) return k;
    return -1;
}

TEST(FindDotsScreenTest, WrongCardsGoAwayKeysStillReachThemAndTheRightCardEndsTheTask) {
    ScreenRun r;
    auto* form = static_cast<TForm_wyszukaj_kropki*>(Forms().Form_wyszukaj_kropki);
    int64_t t = r.h.clock().NowMs();
    r.h.At(t + 100, [&] {
        // A copy, taken before any input, so that right and wrong still refer to this task after
        // the last key has brought up the next one.
        DotCardsTask task = form->Task();
        int right = CardOf(task, true);
        // Eight wrong clicks leave only the right card.
        for (int k = 0; k < 9; ++k)
            if (k != right) r.h.ClickOn(form->Cards->Card(k));
        int left = 0;
        for (int k = 0; k < 9; ++k) left += form->Cards->Card(k)->Visible();
        EXPECT_EQ(left, 1);
        EXPECT_EQ(CurrentRun().MistakeCount, 8);
        int wrong = CardOf(task, false);
        r.h.ClickOn(form->Cards->Card(wrong));  // gone: the click does nothing
        EXPECT_EQ(CurrentRun().MistakeCount, 8);
        // The keys follow the card index down the letter columns of the keyboard: Q, A, Z are
        // cards 0 to 2, W, S, X are 3 to 5, and E, D, C are 6 to 8.
        static const SDL_Keycode keys[9] = {SDLK_q, SDLK_a, SDLK_z, SDLK_w, SDLK_s, SDLK_x, SDLK_e, SDLK_d, SDLK_c};
        r.h.Press(keys[wrong]);  // its key still picks it, and it is judged wrong again
        EXPECT_EQ(CurrentRun().MistakeCount, 9);
        r.h.Press(keys[right]);
        // Nine mistakes have not used up a question; only the right card takes one off.
        EXPECT_EQ(CurrentRun().QuestionsLeft, CurrentSettings().QuestionCount - 1);
        for (int k = 0; k < 9; ++k) EXPECT_TRUE(form->Cards->Card(k)->Visible());  // a new task
        // Escape leaves the exercise so that ShowModal can return. The run is broken off, and no
        // summary is expected after it.
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
}

// A whole run with the keys: one wrong card a task, clicks during the judging dropped, the
// summary after the last task with its count, and the log.
TEST(FindDotsScreenTest, AWholeRunEndsOnTheSummaryAndIsLogged) {
    ScreenRun r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_wyszukaj_kropki*>(Forms().Form_wyszukaj_kropki);
    // Set before ShowModal, since the run takes its number of tasks from the settings when it
    // starts.
    CurrentSettings().QuestionCount = 3;
    static const SDL_Keycode keys[9] = {SDLK_q, SDLK_a, SDLK_z, SDLK_w, SDLK_s, SDLK_x, SDLK_e, SDLK_d, SDLK_c};
    int64_t t = r.h.clock().NowMs();
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 3000 * i, [&] {
            r.h.Press(keys[CardOf(form->Task(), false)]);
            int right = CardOf(form->Task(), true);
            // A click on a wrong card while the right answer is judged (the creature walks).
            int other = CardOf(form->Task(), false);
            Rect b = form->Cards->Card(other)->FormBounds();
            r.h.ClickAt(r.h.clock().NowMs() + 40, b.x + 5, b.y + 5);
            r.h.Press(keys[right]);
        });
    std::string mistakes;
    bool summaryTooEarly = false;
    // The last task is answered at t + 6100. The summary must still be hidden at t + 6400, and by
    // t + 8600 it is up and its label can be read.
    r.h.At(t + 100 + 3000 * 2 + 300, [&] { summaryTooEarly = Forms().Form_podsumowanie->IsShown(); });
    r.h.At(t + 100 + 3000 * 2 + 2500, [&] {
        mistakes = Forms().Form_podsumowanie->Label_bledy->Caption();
        r.h.Press(SDLK_SPACE);
    });
    form->ShowModal();
    // ShowModal may return before the callback due at t + 8600 has run. Five more seconds after
    // the last answer reach past it, so mistakes is filled before it is checked.
    r.h.app().WaitMs(5000);
    EXPECT_FALSE(summaryTooEarly);  // a second's pause comes first
    EXPECT_EQ(mistakes, "3");
    std::string log = test::ReadFile(LogPath());
    EXPECT_NE(log.find("[-] Task "), std::string::npos);
    // The six answers are a wrong and a right one for each of three tasks, which makes nine lines
    // in all.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 1 + 6 + 1);  // blank, start, answers, summary
}

TEST(MarkPicturesScreenTest, RightClicksAreFramedAndLockedWrongOnesCountTheTaskEndsWhenAllAreMarked) {
    ScreenRun r;
    auto* form = static_cast<TForm_zaznacz_rysunek1*>(Forms().Form_zaznacz_rysunek1);
    CurrentSettings().QuestionCount = 10;  // two tasks
    int64_t t = r.h.clock().NowMs();
    r.h.At(t + 100, [&] {
        const MarkRowsTask task = form->Task();
        // QuestionsLeft counts tasks, not single marks: it goes from 2 to 1 when the last picture
        // of the first task is marked.
        EXPECT_EQ(CurrentRun().QuestionsLeft, 2);
        // A row has at most two marked columns, so the search ends at column 3 at the latest.
        int wrongColumn = 1;
        while (IsMarked(task, 1, wrongColumn)) ++wrongColumn;
        r.h.ClickOn(form->Rows->Picture(1, wrongColumn));
        EXPECT_EQ(CurrentRun().MistakeCount, 1);
        EXPECT_FALSE(form->Rows->Frame(1, wrongColumn)->Visible());
        // The left number counts from the left, so it is the column itself.
        int target = task.left[0];
        r.h.ClickOn(form->Rows->Picture(1, target));
        EXPECT_TRUE(form->Rows->Frame(1, target)->Visible());
        EXPECT_FALSE(form->Rows->Picture(1, target)->Enabled());
        r.h.ClickOn(form->Rows->Picture(1, target));  // locked: no second mark, no mistake
        EXPECT_EQ(form->MarksLeft, task.marks - 1);
        EXPECT_EQ(CurrentRun().MistakeCount, 1);
        // Goes by the copied task, because the form draws a new one on the last mark. Every row
        // has a mark, so that last click falls in row 5 with no marked picture after it, and the
        // loop cannot click into the second task.
        for (int row = 1; row <= 5; ++row)
            for (int c = 1; c <= 10; ++c)
                if (IsMarked(task, row, c) && form->Rows->Picture(row, c)->Enabled()) r.h.ClickOn(form->Rows->Picture(row, c));
        EXPECT_EQ(CurrentRun().QuestionsLeft, 1);
        EXPECT_EQ(form->MarksLeft, form->Task().marks);  // the second task
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_EQ(CurrentRun().MistakeCount, 1);
}

TEST(WhichPictureScreenTest, TenAnswersATaskWithKeysAndAWrongAnswerComesBack) {
    ScreenRun r;
    auto* form = static_cast<TForm_ktory_obrazek*>(Forms().Form_ktory_obrazek);
    CurrentSettings().QuestionCount = 10;
    int64_t t = r.h.clock().NowMs();
    // The digit keys have consecutive codes, so 1 to 9 are reached by adding to SDLK_0; 10 has no
    // digit key and is given with F10.
    auto key = [](int n) { return n == 10 ? SDLK_F10 : SDLK_0 + n; };
    r.h.At(t + 100, [&] {
        EXPECT_TRUE(form->Rows->Image_strzalka1->Visible());
        EXPECT_EQ(form->Rows->Label_lewy[0]->Caption(), "?");
        int column = form->MarkedColumn[0];
        // The first question counts from the left, so the column is its answer. The neighbour is
        // wrong but still within 1..10: 9 for column 10, otherwise one more.
        int wrong = column == 10 ? 9 : column + 1;
        // Press returns only when the wrong answer has been dealt with, so the difference in the
        // test clock is the time the number stayed up.
        int64_t before = r.h.clock().NowMs();
        r.h.Press(key(wrong));
        EXPECT_EQ(r.h.clock().NowMs() - before, 1000);  // the wrong number stays a second
        EXPECT_EQ(form->Rows->Label_lewy[0]->Caption(), "?");
        EXPECT_EQ(form->QuestionStep, 0);
        for (int step = 0; step < 10; ++step) {
            WhichStep s = WhichQuestion(step);
            if (step == 1) {
                EXPECT_TRUE(form->Rows->Image_strzalka2->Visible());
                EXPECT_FALSE(form->Rows->Image_strzalka1->Visible());
            }
            // The answer is worked out from the marked column of the row being asked: column 4 is
            // 4 from the left and 7 from the right.
            int answer = WhichAnswer(form->MarkedColumn[s.row - 1], s.fromLeft);
            // Steps 0, 3, 6 and 9 click the number and the others use the keypad, so one task
            // covers both ways in. Keypad codes run from 1 to 9, hence F10 for 10 here too.
            if (step % 3 == 0) r.h.ClickOn((*form->Numbers)[answer]);
            else r.h.Press(answer == 10 ? SDLK_F10 : SDLK_KP_1 + answer - 1);
        }
        EXPECT_EQ(CurrentRun().QuestionsLeft, 1);
        EXPECT_EQ(form->QuestionStep, 0);  // the second task begins
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    // The one mistake is the wrong key at the start; the ten answers after it, clicked or typed,
    // add none.
    EXPECT_EQ(CurrentRun().MistakeCount, 1);
}

}  // namespace
}  // namespace numi
