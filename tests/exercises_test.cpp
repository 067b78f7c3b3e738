/*
 * Checks how questions are drawn, how typed digits are judged, and how the counting, adding and
 * drill exercises behave on their forms under a virtual clock. Screen tests build an ExerciseRun,
 * fetch the form from Forms(), queue presses and looks with At, KeyAt or ClickAt, and only then
 * call ShowModal. That call returns once the form has closed, so a script must play the run to its
 * end or leave it. Callbacks store what they see in locals captured by reference, and most checks
 * compare these, with CurrentRun and the form's last state, after the modal call.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/form_registry.h"
#include "exercises/addsub/add_subtract_numbers.h"
#include "exercises/counting/count_pictures.h"
#include "exercises/counting/counting_questions.h"
#include "exercises/digit_entry.h"
#include "exercises/muldiv/multiplication_drill.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "services/shared_state.h"
#include "services/activity_log.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

// --- question drawing, over many seeds

TEST(QuestionTest, SumsAndDifferencesStayWithinTheirRange) {
    // Drawn sums are held to what UsableAddSubRange returns and not to the range asked for, so 1
    // and 300 go through the same checks as the ordinary ranges.
    const struct {
        int range;
        bool zero;
    } cases[] = {{2, false}, {2, true}, {10, false}, {10, true}, {100, false}, {100, true}, {1, false}, {300, true}};
    for (const auto& c : cases) {
        int usable = UsableAddSubRange(c.range);
        bool sawZero = false;
        std::set<std::string> texts;
        for (uint32_t seed = 0; seed < 2000; ++seed) {
            Random rng;
            rng.Seed(1700000000 + seed);
            for (bool sub : {false, true}) {
                AddSubQuestion q = DrawAddSubQuestion(rng, sub, c.range, c.zero);
                // The largest number in the question. A subtraction is stored backwards: first is
                // what remains and second what is taken, so 5 – 2 has first 3, second 2 and answer
                // 3, and its largest number is 3 + 2 = 5.
                int top = sub ? q.first + q.second : q.answer;
                ASSERT_LE(top, usable) << AddSubText(q);
                ASSERT_GE(q.answer, 0);
                ASSERT_EQ(q.answer, sub ? q.first : q.first + q.second);
                if (!c.zero) {
                    ASSERT_TRUE(q.first >= 1 && q.second >= 1) << AddSubText(q);
                }
                sawZero |= q.first == 0 || q.second == 0;
                if (usable == 2) texts.insert(AddSubText(q));
            }
        }
        // Works in both directions: with zero on, at least one of the 4000 draws must hold a 0,
        // and with zero off none may.
        EXPECT_EQ(sawZero, c.zero) << "range " << c.range;
        if (usable == 2 && !c.zero) {
            // With both parts at least 1 and nothing above 2, first and second can only be 1,
            // which leaves one sum and one difference. Equality of the sets also proves that both
            // were drawn.
            EXPECT_EQ(texts, (std::set<std::string>{"1 + 1 =", "2 \u2013 1 ="}));
        }
    }
}

TEST(QuestionTest, PictureCountsAndDrillBoxes) {
    std::set<int> counts, groups;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        Random rng;
        rng.Seed(seed);
        int n = DrawPictureCount(rng, 40, true);
        ASSERT_TRUE(n >= 0 && n <= 40);
        counts.insert(n);
        // Each kind of question has its own generator started from the same seed, so a change in
        // how many numbers one draw uses cannot shift the others.
        Random other;
        other.Seed(seed);
        int m = DrawPictureCount(other, 99, false);  // more than the screen holds: up to forty
        ASSERT_TRUE(m >= 1 && m <= 40);
        Random drill;
        drill.Seed(seed);
        DrillQuestion seven = DrawDrillQuestion(drill, 7);
        ASSERT_EQ(seven.groups, 7);
        ASSERT_EQ(seven.product, 7 * seven.groupSize);
        ASSERT_TRUE(seven.groupSize >= 0 && seven.groupSize <= 10 && seven.picture >= 1 && seven.picture <= 100);
        // Goes on with the drill generator after the fixed table's draw. Passing 0 leaves the
        // table open, and only the number of boxes is collected.
        groups.insert(DrawDrillQuestion(drill, 0).groups);
    }
    EXPECT_TRUE(counts.count(0));   // with zero, an empty screen occurs
    EXPECT_TRUE(counts.count(40));  // and a full one
    EXPECT_EQ(groups.size(), 10u);  // any table changes the number of boxes
    // The first argument is how often the second is added: three fours. With a single group no
    // plus sign appears, as the next check shows.
    EXPECT_EQ(WorkedSum(3, 4), "4+4+4=3\u00B74=");
    EXPECT_EQ(WorkedSum(1, 5), "5=1\u00B75=");
}

// --- typed answers

TEST(DigitEntryTest, AnswersAreJudgedWhenCompleteOrOnAZero) {
    using S = DigitEntry::Step;
    // The steps hold one entry for each digit pressed. The right flag is compared only if the last
    // step is Judge, so in a row that ends on Wait it has no effect.
    const struct {
        int expected;
        std::string typed;
        std::vector<S> steps;
        bool right;
    } cases[] = {
        {12, "7", {S::Wait}, false},             // waits for a second digit
        {7, "7", {S::Judge}, true},
        {12, "12", {S::Wait, S::Judge}, true},
        {12, "0", {S::Judge}, false},            // a leading 0 is judged at once
        {0, "0", {S::Judge}, true},
        {100, "100", {S::Wait, S::Wait, S::Judge}, true},
        {100, "0", {S::Judge}, false},
        {20, "20", {S::Wait, S::Judge}, true},
    };
    for (const auto& c : cases) {
        DigitEntry e;
        e.Reset(c.expected);
        std::vector<S> steps;
        for (char ch : c.typed) steps.push_back(e.Press(ch - '0'));
        EXPECT_EQ(steps, c.steps) << c.expected << " typed " << c.typed;
        if (steps.back() == S::Judge) {
            EXPECT_EQ(e.Right(), c.right) << c.expected << " typed " << c.typed;
        }
    }
    // The eraser matters only while an answer is incomplete: 1 of the expected 100 can be taken
    // back, and Clear brings back all three places. With 7 expected, the single press of 3 already
    // fills the answer, so no eraser is wanted although the digit is wrong.
    DigitEntry e;
    e.Reset(100);
    EXPECT_FALSE(e.CanErase());
    e.Press(1);
    EXPECT_TRUE(e.EraserWanted());
    e.Press(0);
    e.Clear();
    EXPECT_EQ(e.DigitsLeft(), 3);
    e.Reset(7);
    e.Press(3);
    EXPECT_FALSE(e.EraserWanted());
}

// --- the screens

// Runs one exercise modally; `play` is called at the given virtual moments with the form.
struct ExerciseRun : test::AllForms {
    using AllForms::AllForms;
    void Click(Control* c) { h.ClickOn(c); }
    // Presses the on-screen buttons from the leading digit on; Digits is indexed by the digit
    // itself. The clock may run on inside this call, because the steps that follow the last digit
    // take virtual time.
    void Type(TypedAnswerForm& form, int number) {
        for (char ch : std::to_string(number)) h.ClickOn((*form.Digits)[ch - '0']);
    }
};

TEST(AddSubtractScreenTest, EraserAndPictureHints) {
    ExerciseRun r("[Zakresy]\r\ndodawanie=30\r\n");
    auto* form = static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
    int64_t t = r.h.clock().NowMs();
    int hintPictures = -1, hintAfterSecond = -1, mistakes = -1;
    cairo_surface_t* firstPicture = nullptr;
    cairo_surface_t* pictureAfterSecond = nullptr;
    bool eraserAfterFirst = false, eraserAfterErase = true;
    r.h.At(t + 100, [&] {
        // Make sure of a two-digit answer for the eraser: a question of the range 30 may have one.
        while (form->Question().answer < 10) {
            r.h.app().SleepMs(1000);
            // Draws another question in the open form. The loop has to end on an answer of at
            // least 10, since a one-digit answer would be judged on the first press below and the
            // eraser would never show.
            form->FormShow();
        }
        r.h.ClickOn((*form->Digits)[1]);
        eraserAfterFirst = form->Btn_gumka->Visible();
        r.h.Press(SDLK_BACKSPACE);
        eraserAfterErase = form->Btn_gumka->Visible();
        EXPECT_EQ(form->Label_odpowiedz->Caption(), "?");
        r.h.ClickOn((*form->Digits)[0]);  // wrong at once
        int shown = 0;
        for (int k = 1; k <= 100; ++k) shown += (*form->Hint->Slots)[k]->Visible();
        hintPictures = shown;
        // The surface pointer is kept to compare identity: if the second mistake drew the hint
        // afresh, the slot would be expected to hold another surface, even with the same number of
        // pictures.
        firstPicture = (*form->Hint->Slots)[1]->GetPicture().Surface();
        r.h.ClickOn((*form->Digits)[0]);  // wrong again: no new pictures
        pictureAfterSecond = (*form->Hint->Slots)[1]->GetPicture().Surface();
        shown = 0;
        for (int k = 1; k <= 100; ++k) shown += (*form->Hint->Slots)[k]->Visible();
        hintAfterSecond = shown;
        mistakes = CurrentRun().MistakeCount;
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_TRUE(eraserAfterFirst);
    EXPECT_FALSE(eraserAfterErase);
    // Wrong answers leave the question in place, so it can still be read after the form has
    // closed. The sum of both parts is the number of pictures for an addition and for a
    // subtraction alike.
    EXPECT_EQ(hintPictures, form->Question().first + form->Question().second);
    EXPECT_EQ(hintAfterSecond, hintPictures);
    EXPECT_EQ(pictureAfterSecond, firstPicture);
    // Only the two zeros count. The 1 that was erased before the answer was complete is no
    // mistake.
    EXPECT_EQ(mistakes, 2);
}

TEST(AddSubtractScreenTest, SubtractionHintCrossesOutTheTakenPictures) {
    ExerciseRun r;
    auto* form = static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
    form->SetLaunch({Operation::Addition, true});  // mixed: the hint follows the question on screen
    int64_t t = r.h.clock().NowMs();
    bool checked = false;
    // Each moment either answers an addition, to get another question, or checks the first
    // subtraction that turns up; later moments then do nothing. The four seconds between them give
    // the next question time to appear.
    for (int i = 0; i < 6; ++i)
        r.h.At(t + 100 + 4000 * i, [&] {
            if (checked) return;
            const AddSubQuestion& q = form->Question();
            EXPECT_TRUE(form->Launched().mixed);  // whatever the question before was
            if (!q.subtraction) {
                r.Type(*form, q.answer);  // on to another question
                return;
            }
            // A 0 is judged without waiting for a second digit, so it is the quickest wrong
            // answer, except where 0 is right and 1 takes its place.
            r.h.ClickOn((*form->Digits)[q.answer == 0 ? 1 : 0]);
            int pictures = 0, crossed = 0;
            for (int k = 1; k <= 100; ++k) pictures += (*form->Hint->Slots)[k]->Visible(), crossed += (*form->Hint->CrossOuts)[k]->Visible();
            EXPECT_EQ(pictures, q.first + q.second);
            EXPECT_EQ(crossed, q.second);
            // The crossed-out pictures are the last ones: for 5 – 2, with first 3 and second 2,
            // slots 4 and 5 of the five. The count above would not notice crosses in the wrong
            // slots.
            for (int k = q.first + 1; k <= q.first + q.second; ++k) EXPECT_TRUE((*form->Hint->CrossOuts)[k]->Visible());
            checked = true;
        });
    r.h.KeyAt(t + 100 + 4000 * 6, SDLK_ESCAPE);
    form->ShowModal();
    // Fails if no subtraction came up in the six moments, so the test cannot pass without having
    // looked at a hint.
    EXPECT_TRUE(checked);
}

// A whole run on the virtual clock: every answer typed on the buttons, one mistake, then the
// summary with the count, and the log.
TEST(AddSubtractScreenTest, AWholeRunEndsOnTheSummaryAndIsLogged) {
    ExerciseRun r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
    CurrentSettings().QuestionCount = 3;
    int64_t t = r.h.clock().NowMs();
    std::vector<std::string> asked;
    // Four moments for three questions: the spare one returns early once the form is gone. The
    // callbacks run after the loop has ended, so i must be captured by value.
    for (int i = 0; i < 4; ++i)
        r.h.At(t + 100 + 5000 * i, [&, i] {
            if (!form->IsShown()) return;
            asked.push_back(AddSubText(form->Question()));
            if (i == 1) r.h.ClickOn((*form->Digits)[0]);  // one wrong answer (zero is off)
            r.Type(*form, form->Question().answer);
        });
    std::string mistakes, praise;
    r.h.At(t + 100 + 5000 * 3 + 1000, [&] {
        TForm_podsumowanie* summary = Forms().Form_podsumowanie;
        // If the summary is not on top, both strings stay empty. The check for one mistake then
        // fails, while the empty praise alone would prove nothing.
        if (r.h.app().TopForm() != summary) return;
        mistakes = summary->Label_bledy->Caption();
        praise = summary->Label_brawo->Caption();
        r.h.Press(SDLK_SPACE);
    });
    form->ShowModal();
    // Lets the queued look at the summary, due 16.1 s after the start, take place even if the
    // exercise closed long before, and gives the summary time to close after the space key.
    r.h.app().WaitMs(20000);
    EXPECT_EQ(mistakes, "1");
    EXPECT_EQ(praise, "");
    EXPECT_EQ(CurrentRun().CreatureX, -87 + 3 * 99 * 3);
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());

    std::vector<std::string> lines = test::LogLines(true);
    // Two opening lines, one right answer, a wrong and a right one for the second question, one
    // right answer for the third, and the closing line make seven.
    ASSERT_EQ(lines.size(), 7u) << test::ReadFile(LogPath());
    EXPECT_NE(lines[1].find("]:..:[Add or take away, then type the answer.]:...."), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the word answer is left open.
    EXPECT_EQ(lines[2].rfind("[+] Task " + asked[0] + "? answer ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "[-] Task " + asked[1] + "? answer 0");
    EXPECT_EQ(lines[4].rfind("[+] Task " + asked[1] + "?", 0), 0u);
    EXPECT_EQ(lines[6], "....:[Mistakes: 1]:....");
}

TEST(DrillScreenTest, FixedTableWorkedSumAndEraser) {
    ExerciseRun r;
    auto* form = static_cast<TForm_mnozenie1*>(Forms().Form_mnozenie1);
    form->SetLaunch({Operation::Multiplication, false, 7});
    int64_t t = r.h.clock().NowMs();
    std::string sumAfterWrong, sumAfterSecond;
    int boxes = 0;
    r.h.At(t + 100, [&] {
        for (Panel* p : form->Boxes->Panels) boxes += p->Visible();
        const DrillQuestion& q = form->Question();
        // For 14, the 1 waits for a second digit and the next line adds a 0. The resulting 10 is
        // no multiple of seven, so it is wrong whichever two-digit product was asked.
        r.h.ClickOn((*form->Digits)[q.product == 1 ? 2 : 1]);  // wrong (or waiting for more)
        if (form->Entry().TypedText().size() == 1 && q.product >= 10) r.h.ClickOn((*form->Digits)[0]);
        if (q.product == 0) r.h.ClickOn((*form->Digits)[1]);
        sumAfterWrong = form->Label_dzialanie->Caption();
        r.h.ClickOn((*form->Digits)[q.product == 1 ? 3 : 1]);
        if (form->Entry().TypedText().size() == 1 && q.product >= 10) r.h.ClickOn((*form->Digits)[0]);
        sumAfterSecond = form->Label_dzialanie->Caption();
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_EQ(boxes, 7);
    EXPECT_EQ(sumAfterWrong, WorkedSum(7, form->Question().groupSize));
    EXPECT_EQ(sumAfterSecond, sumAfterWrong);
    EXPECT_EQ(CurrentRun().MistakeCount, 2);
    EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
}

TEST(CountingScreenTest, TheSecondWrongAnswerCountsAloudAndEscapeHurriesIt) {
    ExerciseRun r("[Zakresy]\r\nliczenie=40\r\n");
    auto* form = static_cast<TForm_liczenie_1_10*>(Forms().Form_liczenie_1_10);
    int64_t t = r.h.clock().NowMs();
    int framesAfterFirst = -1;
    bool hintRunning = false;
    r.h.At(t + 100, [&] {
        // After the next statement this is 0 whenever there are pictures, and 1 for an empty
        // screen, where 0 would be the right answer.
        int wrong = form->PictureCount == 1 ? 2 : 1;
        // A digit that makes a wrong answer at once: 0 is judged immediately.
        if (form->PictureCount != 0) wrong = 0;
        r.h.ClickOn((*form->Digits)[wrong]);
    });
    // By now the first mistake's steps are over. The frames are counted before the second wrong
    // answer, to show that the first one starts no counting.
    r.h.At(t + 4000, [&] {
        int frames = 0;
        for (int k = 1; k <= 40; ++k) frames += (*form->Frames)[k]->Visible();
        framesAfterFirst = frames;
        r.h.ClickOn((*form->Digits)[form->PictureCount != 0 ? 0 : 1]);
    });
    // The hint counts 1.25 s a picture; Escape in the middle of it only hurries it.
    r.h.At(t + 12000, [&] {
        hintRunning = form->HintRunning();
    });
    r.h.KeyAt(t + 12000, SDLK_ESCAPE);
    bool stillOpen = false;
    int framesShown = 0;
    std::string spoken;
    r.h.At(t + 20000, [&] {
        stillOpen = form->IsShown();
        for (int k = 1; k <= 40; ++k) framesShown += (*form->Frames)[k]->Visible();
        spoken = form->Label_podpowiedz->Caption();
    });
    // Sent after the hint has finished, so this one closes the form. The look a second earlier
    // proves that the first Escape did not.
    r.h.KeyAt(t + 21000, SDLK_ESCAPE);
    form->ShowModal();
    EXPECT_EQ(framesAfterFirst, 0);
    // Eleven pictures at 1.25 s each take 13.75 s, and the hint starts no sooner than 4 s into the
    // run, so it is still counting at 12 s. A change to the clock's start or to the drawing can
    // break this condition.
    ASSERT_GT(form->PictureCount, 10);  // the clock's seed gives a long count, so Escape lands in it
    EXPECT_TRUE(hintRunning);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(form->HintTickMs, 0);
    EXPECT_EQ(framesShown, form->PictureCount);
    EXPECT_EQ(spoken, std::to_string(form->PictureCount));
    EXPECT_EQ(CurrentRun().MistakeCount, 2);
    EXPECT_GE(r.CountCalls("PlayStream nr1.mp3"), form->PictureCount > 0 ? 1 : 0);
}

// --- what every typed exercise shares

struct TypedExercise {
    const char* name;
    // A function and not a pointer to the form, because the table is built before any run exists:
    // each test calls it after constructing its own ExerciseRun.
    TypedAnswerForm* (*form)();
    int walkStartsAfterMs;  // from the last digit of a right answer to the creature's first step
    bool escapeLeavesWhileBusy;  // counting keeps Escape for hurrying its hint: its exit button leaves
};

// The cast has to stand inside each lambda: a lambda converts only to a function pointer with its
// own return type, so returning another form type would not compile.
const TypedExercise kTypedExercises[] = {
    {"counting", [] { return static_cast<TypedAnswerForm*>(Forms().Form_liczenie_1_10); }, 1000, false},
    {"adding", [] { return static_cast<TypedAnswerForm*>(Forms().Form_dodawanie_odejmowanie2); }, 0, true},
    {"drill", [] { return static_cast<TypedAnswerForm*>(Forms().Form_mnozenie1); }, 3000, true},
};

// A digit key and a click on a digit button, arriving while a right answer is judged, are dropped:
// no mistake, nothing typed into the next question.
TEST(TypedExerciseTest, InputArrivingWhileAnAnswerIsJudgedIsDropped) {
    for (const TypedExercise& e : kTypedExercises) {
        ExerciseRun r;
            TypedAnswerForm* form = e.form();
        int64_t t = r.h.clock().NowMs();
        r.h.At(t + 100, [&] { r.Type(*form, form->Entry().Expected()); });
        // Lands before the creature's walk where there is a pause first, and the click below lands
        // 60 ms into the walk. For the drill that is 1550 and 3060 ms after the answer; for
        // adding, which walks at once, 50 and 60 ms.
        r.h.KeyAt(t + 100 + e.walkStartsAfterMs / 2 + 50, SDLK_1);
        Rect two = (*form->Digits)[2]->FormBounds();
        r.h.ClickAt(t + 100 + e.walkStartsAfterMs + 60, two.x + two.w / 2, two.y + two.h / 2);
        int mistakes = -1, left = -1;
        // Starts as something other than the expected empty string, as the counters start at -1,
        // so a look that never ran makes the test fail.
        std::string typed = "?";
        r.h.At(t + 9000, [&] {
            mistakes = CurrentRun().MistakeCount;
            left = CurrentRun().QuestionsLeft;
            typed = form->Entry().TypedText();
        });
        r.h.KeyAt(t + 9100, SDLK_ESCAPE);
        form->ShowModal();
        EXPECT_EQ(mistakes, 0) << e.name;
        EXPECT_EQ(left, CurrentSettings().QuestionCount - 1) << e.name;
        EXPECT_EQ(typed, "") << e.name;
    }
}

// Escape (or the exit button) during the creature's walk after the last right answer leaves for
// the menu: no summary.
TEST(TypedExerciseTest, LeavingDuringTheCreaturesWalkShowsNoSummary) {
    for (const TypedExercise& e : kTypedExercises) {
        ExerciseRun r;
            TypedAnswerForm* form = e.form();
        int64_t t = r.h.clock().NowMs();
        // Changed while the form is open, 50 ms before the answer, so that one right answer
        // finishes the run without playing the other questions.
        r.h.At(t + 50, [&] { CurrentRun().QuestionsLeft = 1; });  // the run's last task
        r.h.At(t + 100, [&] { r.Type(*form, form->Entry().Expected()); });
        int64_t during = t + 100 + e.walkStartsAfterMs + 50;
        // Both ways out come 50 ms into the walk. Counting uses Escape for its hint, so there the
        // exit button at 24, 24 is clicked.
        if (e.escapeLeavesWhileBusy) r.h.KeyAt(during, SDLK_ESCAPE);
        else r.h.ClickAt(during, 24, 24);
        form->ShowModal();
        // Gives a summary that was still pending time to appear, which the check below would then
        // catch.
        r.h.app().WaitMs(5000);
        EXPECT_FALSE(form->IsShown()) << e.name;
        EXPECT_FALSE(Forms().Form_podsumowanie->IsShown()) << e.name;
        EXPECT_EQ(CurrentRun().QuestionsLeft, 0) << e.name;
        // Five seconds of the allowance are the wait above, so the form itself must have closed
        // less than a second after the walk began.
        EXPECT_LT(r.h.clock().NowMs(), t + 100 + e.walkStartsAfterMs + 5000 + 1000) << e.name;
        EXPECT_EQ(r.sound->playingMusic, "m0a.numi") << e.name;
    }
}

// The number keys of the main keyboard and the keypad, and F1..F9, type digits.
TEST(TypedExerciseTest, KeypadAndFunctionKeysTypeTheAnswer) {
    ExerciseRun r;
    auto* form = static_cast<TForm_liczenie_1_10*>(Forms().Form_liczenie_1_10);
    int64_t t = r.h.clock().NowMs();
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 6000 * i, [&, i] {
            counts.push_back(form->PictureCount);
            // The text is made once, before the first press, so a new picture count brought by the
            // last digit cannot change what is being typed.
            for (char ch : std::to_string(form->PictureCount)) {
                int d = ch - '0';
                // The first question is typed on the keypad, the second with function keys, the
                // third on the main row. The keypad codes run from 1 to 9 with 0 after them, so 0
                // needs its own case: 7 is SDLK_KP_1 + 6. No function key stands for 0, so the
                // main row's key is used.
                SDL_Keycode key = i == 0 ? (d == 0 ? SDLK_KP_0 : SDLK_KP_1 + d - 1)
                                : i == 1 ? (d == 0 ? SDLK_0 : SDLK_F1 + d - 1)
                                         : SDLK_0 + d;
                r.h.Press(key);
            }
        });
    r.h.KeyAt(t + 100 + 6000 * 3, SDLK_ESCAPE);
    form->ShowModal();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(CurrentRun().MistakeCount, 0);
    EXPECT_EQ(CurrentRun().QuestionsLeft, CurrentSettings().QuestionCount - 3);
}

// The worked sum is written out after the first mistake only; later mistakes only correct.
TEST(DrillScreenTest, TheWorkedSumComesWithTheFirstMistakeOnly) {
    ExerciseRun r;
    auto* form = static_cast<TForm_mnozenie1*>(Forms().Form_mnozenie1);
    form->SetLaunch({Operation::Multiplication, false, 4});
    int64_t t = r.h.clock().NowMs();
    std::vector<int64_t> took;
    r.h.At(t + 100, [&] {
        int product = form->Question().product;
        // The wrong number must have as many digits as the product, or it would be judged too
        // early or keep waiting. For 12 it is 11; a product of 10 would also give 11, because 9 is
        // a digit short.
        int wrong = product == 0 ? 1 : DigitEntry::DigitsOf(product - 1) == DigitEntry::DigitsOf(product) ? product - 1 : product + 1;
        for (int i = 0; i < 3; ++i) {
            int64_t before = r.h.clock().NowMs();
            // Returns only when the answer's steps have run, so the difference in virtual time is
            // the length of the pauses after that mistake.
            r.Type(*form, wrong);
            took.push_back(r.h.clock().NowMs() - before);
        }
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    EXPECT_EQ(took, (std::vector<int64_t>{2000, 1000, 1000}));
    EXPECT_EQ(CurrentRun().MistakeCount, 3);
}

// A key or a click in the pause after the last answer was meant for the exercise: the summary
// that comes after it stays until the child acts on it.
TEST(TypedExerciseTest, InputDuringThePauseBeforeTheSummaryDoesNotCloseIt) {
    for (bool key : {true, false}) {
        ExerciseRun r;
            auto* form = static_cast<TForm_dodawanie_odejmowanie2*>(Forms().Form_dodawanie_odejmowanie2);
        int64_t t = r.h.clock().NowMs();
        r.h.At(t + 50, [&] { CurrentRun().QuestionsLeft = 1; });
        r.h.At(t + 100, [&] { r.Type(*form, form->Question().answer); });
        // The creature's walk takes 150 ms, then a plain pause of 1.5 s before the summary.
        if (key) r.h.KeyAt(t + 100 + 150 + 700, SDLK_SPACE);
        else r.h.ClickAt(t + 100 + 150 + 700, 400, 300);
        bool shown = false;
        // The summary is due 1750 ms after the start, and this looks 300 ms later. The press came
        // at 950 ms, in the middle of the pause, so if it had been kept for the summary it would
        // have closed it by now.
        r.h.At(t + 100 + 150 + 1500 + 300, [&] { shown = Forms().Form_podsumowanie->IsShown(); });
        form->ShowModal();
        r.h.app().WaitMs(2500);
        EXPECT_TRUE(shown) << (key ? "key" : "click");
        // The summary is expected to be still open here, so it is closed before this pass's
        // ExerciseRun goes out of scope and the next pass builds its own.
        Forms().Form_podsumowanie->Close();
    }
}

}  // namespace
}  // namespace numi
