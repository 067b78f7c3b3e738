/*
 * Tests the multiplication table, missing sign and comparison exercises from the inside out. The
 * first half calls the drawing and judging functions directly, over thousands of seeds where
 * chance is involved, so that both the limits and the full spread of values are checked. The
 * second half drives the real screens: each test puts its settings in place, schedules callbacks
 * on the virtual clock, shows the form and lets time run. The callbacks answer questions and copy
 * what they see into locals, which are compared once the clock has run on. A click or key press
 * made inside a callback comes back only after the screen has dealt with it, so whatever has to
 * happen in between is scheduled beforehand.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <map>
#include <set>

#include "app/form_registry.h"
#include "exercises/compare/compare_numbers.h"
#include "exercises/compare/compare_pictures.h"
#include "exercises/compare/compare_questions.h"
#include "exercises/muldiv/missing_sign_times_divided.h"
#include "exercises/muldiv/multiply_divide.h"
#include "exercises/muldiv/table_questions.h"
#include "harness.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

// The draws depend on the seed alone, so a failing case fails again on the next run. Seeded(3),
// for instance, always starts from 1700000003.
Random Seeded(uint32_t seed) {
    Random rng;
    rng.Seed(1700000000 + seed);
    return rng;
}

// --- drawing, over many seeds

TEST(TableTaskTest, DivisionsAreExactAndFixedTablesKeepTheirNumber) {
    using M = TableMode;
    // A table number counts only for its own operation and only from 1 to 10. {Multiplication, 1,
    // 3} keeps the first factor at 1 and pays no heed to the 3, while a factor of 11 or -2, or a
    // divisor of 12, fixes nothing and lets any number be drawn.
    const struct {
        M mode;
        int factor, divisor;
        int fixedFirst;    // the factor every multiplication uses, or 0 for any
        int fixedDivisor;  // the divisor every division uses, or 0 for any
        bool multiplications, divisions;
    } cases[] = {
        {M::Multiplication, 7, 0, 7, 0, true, false},  {M::Multiplication, 1, 3, 1, 0, true, false},
        {M::Multiplication, 10, 0, 10, 0, true, false}, {M::Multiplication, 0, 5, 0, 0, true, false},
        {M::Multiplication, 11, 0, 0, 0, true, false},  {M::Multiplication, -2, 0, 0, 0, true, false},
        {M::Division, 4, 6, 0, 6, false, true},         {M::Division, 0, 1, 0, 1, false, true},
        {M::Division, 0, 0, 0, 0, false, true},         {M::Division, 0, 12, 0, 0, false, true},
        {M::Mixed, 7, 6, 0, 0, true, true},  // mixed ignores the tables
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.factor) + " " + std::to_string(c.divisor));
        std::set<int> firsts, divisors, quotients, seconds;
        bool sawMultiplication = false, sawDivision = false;
        // Enough draws for the size checks after the loop to demand each possible value, even in
        // mixed mode, where the two operations share the seeds between them.
        for (uint32_t seed = 0; seed < 3000; ++seed) {
            Random rng = Seeded(seed);
            TableTask t = DrawTableTask(rng, c.mode, c.factor, c.divisor);
            SCOPED_TRACE(TableTaskText(t));
            // In a division, first is the quotient and second the divisor, and the dividend is
            // their product: first 4 and second 6 make 24 : 6. This is why the range checks look
            // at second and at Dividend(), and why the quotients are collected from expected.
            if (t.division) {
                sawDivision = true;
                ASSERT_GE(t.second, 1);  // never by zero
                ASSERT_LE(t.second, 10);
                ASSERT_LE(t.Dividend(), 100);
                ASSERT_EQ(t.Dividend() % t.second, 0);
                ASSERT_EQ(t.Dividend() / t.second, t.expected);
                if (c.fixedDivisor) {
                    ASSERT_EQ(t.second, c.fixedDivisor);
                }
                divisors.insert(t.second);
                quotients.insert(t.expected);
            } else {
                sawMultiplication = true;
                ASSERT_GE(t.first, 1);
                ASSERT_LE(t.first, 10);
                ASSERT_GE(t.second, 0);
                ASSERT_LE(t.second, 10);
                ASSERT_EQ(t.expected, t.first * t.second);
                if (c.fixedFirst) {
                    ASSERT_EQ(t.first, c.fixedFirst);
                }
                firsts.insert(t.first);
                seconds.insert(t.second);
            }
        }
        // Compared as equal in both directions: a mode that must not divide fails on a single
        // division, and a mode that must divide fails if none came up.
        EXPECT_EQ(sawMultiplication, c.multiplications);
        EXPECT_EQ(sawDivision, c.divisions);
        // What is not fixed takes every value.
        if (c.multiplications) {
            // The range checks in the loop and the set sizes here work together: ten different
            // first factors within 1 to 10 can only be all of them. Second factors may be 0 as
            // well, which makes eleven.
            EXPECT_EQ(firsts.size(), c.fixedFirst ? 1u : 10u);
            EXPECT_EQ(seconds.size(), 11u);
        }
        if (c.divisions) {
            EXPECT_EQ(divisors.size(), c.fixedDivisor ? 1u : 10u);
            EXPECT_EQ(quotients.size(), 11u);  // 0 : D = 0 included
        }
    }
}

// The mixed flag outranks the operation: Division with the flag set gives Mixed, and only without
// it does the operation decide. A Launch left at its defaults also counts as mixed.
TEST(TableTaskTest, ModesFromTheLauncher) {
    EXPECT_EQ(TableModeOf({Operation::Multiplication}), TableMode::Multiplication);
    EXPECT_EQ(TableModeOf({Operation::Division, false, 6}), TableMode::Division);
    EXPECT_EQ(TableModeOf({Operation::Division, true}), TableMode::Mixed);
    EXPECT_EQ(TableModeOf(Launch{}), TableMode::Mixed);  // opened without the launcher
}

// The written sum repeats the second number as many times as the first says, so 3 · 4 gives three
// fours and 24 : 6 gives four sixes. A quotient of 0 would leave nothing to add, so there the
// zeros are repeated as often as the divisor says: 0 : 3 gives 0+0+0. The space in front of a
// division's hint belongs to the expected text.
TEST(TableTaskTest, TaskTextAndWrittenSum) {
    const struct {
        bool division;
        int first, second;
        const char* task;
        const char* hint;
    } cases[] = {
        {false, 3, 4, "3 \u00B7 4 =", "= 4+4+4"},
        {false, 2, 0, "2 \u00B7 0 =", "= 0+0"},
        {false, 1, 5, "1 \u00B7 5 =", "= 5"},
        {false, 10, 10, "10 \u00B7 10 =", "= 10+10+10+10+10+10+10+10+10+10"},
        {true, 4, 6, "24 : 6 =", " 24=6+6+6+6"},
        {true, 0, 3, "0 : 3 =", " 0=0+0+0"},
        {true, 0, 1, "0 : 1 =", " 0=0"},
        {true, 1, 5, "5 : 5 =", " 5=5"},
        {true, 10, 10, "100 : 10 =", " 100=10+10+10+10+10+10+10+10+10+10"},
    };
    for (const auto& c : cases) {
        // The last field is the answer to type: the quotient itself for a division, the product
        // for a multiplication. The row {true, 4, 6} expects 4 and the row {false, 3, 4} expects
        // 12.
        TableTask t{c.division, c.first, c.second, c.division ? c.first : c.first * c.second};
        EXPECT_EQ(TableTaskText(t), c.task);
        EXPECT_EQ(TableSumHint(t), c.hint);
    }
}

TEST(TimesDividedTest, EquationsHoldWithTheirSignAndStayWithinAHundred) {
    std::set<int> signs;
    // The limits in the loop would also hold for a draw that kept away from its extremes. These
    // flags make sure that 100 divided, 10 · 10 = 100 and a 0 on the left do come up.
    bool hundredDivided = false, tenTimesTen = false, zeroLeft = false;
    for (uint32_t seed = 0; seed < 5000; ++seed) {
        Random rng = Seeded(seed);
        TimesDividedEquation e = DrawTimesDivided(rng);
        SCOPED_TRACE(std::to_string(e.left) + "?" + std::to_string(e.right) + "=" + std::to_string(e.result));
        // The drawn sign has to make its own equation true, though the other sign may do so too.
        // The right side starts at 1, which also keeps the remainder check further down from
        // dividing by zero.
        ASSERT_TRUE(TimesDividedFits(e, e.sign));
        ASSERT_GE(e.right, 1);
        ASSERT_LE(e.right, 10);
        for (int n : {e.left, e.result}) {
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 100);
        }
        if (e.sign == kDivided) {
            ASSERT_EQ(e.left % e.right, 0);
        }
        signs.insert(e.sign);
        hundredDivided |= e.sign == kDivided && e.left == 100;
        tenTimesTen |= e.sign == kTimes && e.result == 100;
        zeroLeft |= e.left == 0;
    }
    EXPECT_EQ(signs.size(), 2u);
    EXPECT_TRUE(hundredDivided);
    EXPECT_TRUE(tenTimesTen);
    EXPECT_TRUE(zeroLeft);
}

// --- judging

TEST(TimesDividedTest, ASignIsRightWhenItMakesTheEquationTrue) {
    const struct {
        int left, right, result;
        bool times, divided;
    } cases[] = {
        {6, 1, 6, true, true},      // by 1: either sign
        {1, 1, 1, true, true},
        {0, 7, 0, true, true},      // 0 on the left: either sign
        {0, 1, 0, true, true},
        {6, 3, 18, true, false},
        {18, 3, 6, false, true},
        {10, 10, 100, true, false},
        {100, 10, 10, false, true},
        {10, 10, 1, false, true},
        {4, 2, 2, false, true},     // 4 · 2 is not 2
        {2, 2, 4, true, false},
    };
    for (const auto& c : cases) {
        // The stored sign is kTimes in each row, even where only division fits, as in 18 ? 3 = 6.
        // The verdict must therefore come from the three numbers and not from the sign the
        // equation was drawn with.
        TimesDividedEquation e{c.left, c.right, c.result, kTimes};
        EXPECT_EQ(TimesDividedFits(e, kTimes), c.times) << c.left << "?" << c.right << "=" << c.result;
        EXPECT_EQ(TimesDividedFits(e, kDivided), c.divided) << c.left << "?" << c.right << "=" << c.result;
    }
}

TEST(CompareTest, SignsOfComparisons) {
    const struct {
        int left, right;
        CompareSign sign;
        const char* text;
    } cases[] = {{3, 3, kEqual, "="}, {0, 0, kEqual, "="},   {2, 7, kLess, "<"},
                 {0, 1, kLess, "<"},  {7, 2, kGreater, ">"}, {100, 99, kGreater, ">"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SignOf(c.left, c.right), c.sign) << c.left << " " << c.right;
        EXPECT_EQ(CompareSignText(SignOf(c.left, c.right)), c.text);
        // The sign is stored in the comparison but must not show in its text: 7 and 2 give "7 ?
        // 2", not "7 > 2".
        EXPECT_EQ(ComparisonText({c.left, c.right, c.sign}), std::to_string(c.left) + " ? " + std::to_string(c.right));
    }
}

TEST(CompareTest, CountsStayInTheirRangeAndEqualCountsComeUp) {
    // Each limit is brought into the range 1 to 100 before drawing: -4 and 0 both act as 1, and
    // 250 acts as 100. Allowing zero only adds a value at the bottom and leaves the maximum as it
    // is.
    const struct {
        int leftLimit, rightLimit;
        bool zero;
        int leftMax, rightMax;  // what the draws keep to
    } cases[] = {
        {1, 1, false, 1, 1},     {1, 1, true, 1, 1},      {10, 10, false, 10, 10}, {10, 10, true, 10, 10},
        {5, 20, true, 5, 20},    {100, 100, false, 100, 100},
        {0, 0, false, 1, 1},     // a range of 0 in the settings file would leave nothing to draw
        {-4, 3, true, 1, 3},     {250, 250, false, 100, 100},  // more than a field holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.leftLimit) + " " + std::to_string(c.rightLimit) + " " + std::to_string(c.zero));
        std::set<int> lefts, rights;
        std::set<CompareSign> signs;
        // The widest rows have a hundred possible counts on each side, and the size checks below
        // want to see each of them, so the number of seeds must stay well above that.
        for (uint32_t seed = 0; seed < 5000; ++seed) {
            Random rng = Seeded(seed);
            Comparison q = DrawComparison(rng, c.leftLimit, c.rightLimit, c.zero);
            ASSERT_GE(q.left, c.zero ? 0 : 1);
            ASSERT_GE(q.right, c.zero ? 0 : 1);
            ASSERT_LE(q.left, c.leftMax);
            ASSERT_LE(q.right, c.rightMax);
            ASSERT_EQ(q.sign, SignOf(q.left, q.right));
            lefts.insert(q.left);
            rights.insert(q.right);
            signs.insert(q.sign);
        }
        // Zero adds one more value: a limit of 5 gives the six counts 0 to 5 with it and five
        // counts without it.
        EXPECT_EQ(static_cast<int>(lefts.size()), c.leftMax + (c.zero ? 1 : 0));
        EXPECT_EQ(static_cast<int>(rights.size()), c.rightMax + (c.zero ? 1 : 0));
        EXPECT_TRUE(signs.count(kEqual));
        if (c.leftMax == 1 && c.rightMax == 1 && !c.zero) {
            EXPECT_EQ(signs.size(), 1u);  // always 1 = 1
        }
    }
}

TEST(CompareTest, FieldOrdersPutEveryPictureOnACellOfItsOwn) {
    // An order turns a picture's number, counted from 1, into a cell of a ten by ten grid. A
    // hundred numbers on a hundred different cells fill the grid exactly, so a field showing any
    // count up to 100 never puts two pictures in one place.
    const struct {
        const char* name;
        std::function<FieldCell(int)> cell;
    } orders[] = {{"left scatter", [](int k) { return ScatterCell(false, k); }},
                  {"right scatter", [](int k) { return ScatterCell(true, k); }},
                  {"rows of ten", RowsOfTenCell}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.name);
        std::set<std::pair<int, int>> cells;
        for (int k = 1; k <= 100; ++k) {
            FieldCell c = o.cell(k);
            ASSERT_GE(c.row, 0);
            ASSERT_LE(c.row, 9);
            ASSERT_GE(c.column, 0);
            ASSERT_LE(c.column, 9);
            ASSERT_TRUE(cells.insert({c.row, c.column}).second) << k;  // the first k on k cells
        }
    }
    // Some cells of the two scatters, as the fields are drawn (row, column from 0).
    const struct {
        bool right;
        int k, row, column;
    } cells[] = {{false, 1, 2, 4}, {false, 2, 3, 6}, {false, 100, 9, 6}, {false, 33, 0, 0},
                 {true, 1, 1, 1},  {true, 2, 3, 0},  {true, 100, 4, 0},  {true, 98, 9, 9}};
    for (const auto& c : cells) {
        FieldCell got = ScatterCell(c.right, c.k);
        EXPECT_EQ(got.row, c.row) << c.k;
        EXPECT_EQ(got.column, c.column) << c.k;
    }
    // Rows of ten: the middle row first, then below and above it in turn.
    const int firstRows[] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
    // Block r holds the pictures 10r+1 to 10r+10 and fills one row from left to right. For r = 1,
    // picture 11 is in row 5, column 0, and picture 20 is in column 9.
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(RowsOfTenCell(10 * r + 1).row, firstRows[r]);
        EXPECT_EQ(RowsOfTenCell(10 * r + 1).column, 0);
        EXPECT_EQ(RowsOfTenCell(10 * r + 10).column, 9);
    }
}

TEST(SignKeysTest, KeysChooseTheirSigns) {
    std::vector<SignButton> compare = CompareSignButtons(0, {0, 100, 200}), ops = TimesDividedButtons();
    const struct {
        SDL_Keycode key;
        CompareSign sign;
    } compareKeys[] = {{SDLK_LEFT, kGreater}, {SDLK_RIGHT, kLess},  {SDLK_DOWN, kEqual},   {SDLK_PERIOD, kGreater},
                       {SDLK_COMMA, kLess},   {SDLK_LESS, kLess},   {SDLK_EQUALS, kEqual}, {SDLK_GREATER, kGreater}};
    // SignForKey answers with a button number, and 0 means that no button takes the key, so 0 is
    // ruled out before the number is turned into a sign. The times and divided buttons need no
    // such step, since their numbers are the signs themselves. The full stop key is in both lists
    // with different meanings: it is "greater" here and "times" below.
    for (const auto& k : compareKeys) {
        int button = SignForKey(compare, k.key);
        ASSERT_NE(button, 0) << SDL_GetKeyName(k.key);
        EXPECT_EQ(CompareSignOfButton(button), k.sign) << SDL_GetKeyName(k.key);
    }
    const struct {
        SDL_Keycode key;
        int sign;
    } opKeys[] = {{SDLK_KP_MULTIPLY, kTimes}, {SDLK_8, kTimes},         {SDLK_PERIOD, kTimes},
                  {SDLK_KP_DIVIDE, kDivided}, {SDLK_SLASH, kDivided},   {SDLK_SEMICOLON, kDivided},
                  {SDLK_UP, 0},               {SDLK_DELETE, 0}};
    for (const auto& k : opKeys) EXPECT_EQ(SignForKey(ops, k.key), k.sign) << SDL_GetKeyName(k.key);
    for (SDL_Keycode key : {SDLK_UP, SDLK_DELETE, SDLK_ESCAPE, SDLK_F12}) EXPECT_EQ(SignForKey(compare, key), 0);
}

// --- the screens, through the real input path on the virtual clock

using test::LogLines;

using test::SummaryLook;

// Leaving with Escape: no summary, the menu tune, the mistakes in the log.
void ExpectLeftEarly(test::AllForms& r, Form* form, int mistakes) {
    EXPECT_FALSE(form->IsShown());
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
    std::vector<std::string> lines = LogLines();
    // An empty vector has no last element to look at. This check leaves only the helper, so the
    // calling test goes on with its own remaining checks. Callers put Logi=1 in their settings,
    // since the last line of the log is compared.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "....:[Mistakes: " + std::to_string(mistakes) + "]:...:[Left before the end]:....");
}

// Clicks the digits from the left, so 24 is a 2 and then a 4. The number must not be negative,
// because a minus sign would index outside the digit buttons. After the last digit of a right
// answer the call returns with the next task already up, so anything to be observed during the
// praise has to be scheduled before it.
void TypeNumber(test::HeadlessApp& h, TypedAnswerForm& form, int number) {
    for (char ch : std::to_string(number)) h.ClickOn((*form.Digits)[ch - '0']);
}

int VisibleBoxes(const PictureBoxes& boxes) {
    int n = 0;
    for (Panel* p : boxes.Panels) n += p->Visible();
    return n;
}

// Pictures on show in each visible box.
std::vector<int> PicturesPerBox(const PictureBoxes& boxes) {
    // Gives one entry for each visible box, in order. Hidden boxes are skipped, so an entry's
    // position does not say which box it came from.
    std::vector<int> counts;
    for (int box = 0; box < 10; ++box) {
        if (!boxes.Panels[box]->Visible()) continue;
        int n = 0;
        // Each box has its own images, but their numbers run on from box to box: box 0 has 1 to 10
        // and box 1 has 11 to 20.
        for (int k = box * 10 + 1; k <= box * 10 + 10; ++k) n += (*boxes.Images[box])[k]->Visible();
        counts.push_back(n);
    }
    return counts;
}

TEST(MultiplyDivideScreenTest, TheSumThenTheBoxesAndLateInputIsDropped) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_mnozenie_dzielenie*>(Forms().Form_mnozenie_dzielenie);
    // Set before the form is shown, because the checks expect the very first task to be a division
    // by 6.
    form->SetLaunch({Operation::Division, false, 6});
    int64_t t = r.h.clock().NowMs();
    TableTask task;
    struct Look {
        std::string hint, display;
        int boxes;
        std::vector<int> perBox;
        cairo_surface_t* picture;
    };
    std::vector<Look> looks;
    std::string taskText, hintAfterRight, displayAfterRight, taskAfter;
    int mistakesAfter = -1, leftAfter = -1, boxesAfter = -1;
    r.h.At(t + 100, [&] {
        task = form->Task();
        taskText = form->Label_liczba->Caption();
        // Neither digit can be the start of the right answer: 0 begins none except 0 itself, and a
        // 10 begins with 1. A digit that could start the answer might be waited on instead of
        // judged.
        int wrong = task.expected == 0 ? 1 : 0;  // judged at once either way
        for (int i = 0; i < 3; ++i) {
            r.h.ClickOn((*form->Digits)[wrong]);
            looks.push_back({form->Label_podpowiedz1->Caption(), form->Label_wyswietlacz->Caption(), VisibleBoxes(*form->Boxes),
                             PicturesPerBox(*form->Boxes), (*form->Boxes->Images[0])[1]->GetPicture().Surface()});
        }
        // The three mistakes are over by now. The late digits and the look at the screen are timed
        // from here and have to be scheduled before TypeNumber, which does not return until the
        // praise has ended.
        int64_t now = r.h.clock().NowMs();
        // While the right answer is praised and summed up, digits are dropped.
        r.h.KeyAt(now + 50, SDLK_1);
        // Falls 100 ms before the look, so if this digit were accepted the display would no longer
        // show just the answer.
        r.h.KeyAt(now + 1600, SDLK_2);
        r.h.At(now + 1700, [&] {
            hintAfterRight = form->Label_podpowiedz1->Caption();
            displayAfterRight = form->Label_wyswietlacz->Caption();
        });
        TypeNumber(r.h, *form, task.expected);
        // The next task is already up at this point. These lines read the run's counters and the
        // fresh screen, on which the boxes are hidden again and the display is back to "?".
        mistakesAfter = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        boxesAfter = VisibleBoxes(*form->Boxes);
        taskAfter = form->Label_wyswietlacz->Caption();
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    // The locals above are filled by callbacks that run only as the virtual clock moves, so the
    // checks have to stay below this wait.
    r.h.app().WaitMs(3000);
    EXPECT_TRUE(task.division);
    EXPECT_EQ(task.second, 6);
    EXPECT_EQ(taskText, std::to_string(task.Dividend()) + " : 6 =");
    ASSERT_EQ(looks.size(), 3u);
    // First mistake: the written sum only. Second: the quotient's boxes of six. Third: nothing new.
    EXPECT_EQ(looks[0].hint, TableSumHint(task));
    EXPECT_EQ(looks[0].boxes, 0);
    EXPECT_EQ(looks[0].display, "?");
    // For 24 : 6 this means four boxes with six pictures in each. A quotient of 0 fits the same
    // checks, with no boxes and an empty list.
    EXPECT_EQ(looks[1].boxes, task.first);
    EXPECT_EQ(looks[1].perBox, std::vector<int>(task.first, 6));
    EXPECT_EQ(looks[2].boxes, task.first);
    // Compares the surface itself and not how it looks, to notice if the third mistake gave the
    // boxes new pictures.
    EXPECT_EQ(looks[2].picture, looks[1].picture);
    EXPECT_EQ(hintAfterRight, TableSumHint(task));
    EXPECT_EQ(displayAfterRight, std::to_string(task.expected));
    EXPECT_EQ(mistakesAfter, 3);
    // The three mistakes do not use up questions; only the right answer takes one off the count.
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    EXPECT_EQ(boxesAfter, 0);  // a new task
    EXPECT_EQ(taskAfter, "?");
    ExpectLeftEarly(r, form, 3);
}

// Mixed tasks, typed on the keyboard to the end; the mode stays mixed after each.
TEST(MultiplyDivideScreenTest, AWholeMixedRunEndsOnTheSummary) {
    test::AllForms r;
    auto* form = static_cast<TForm_mnozenie_dzielenie*>(Forms().Form_mnozenie_dzielenie);
    form->SetLaunch({Operation::Multiplication, true});
    CurrentSettings().QuestionCount = 4;
    // The answers fall 100, 6100, 12100 and 18100 ms after this moment, which leaves each one time
    // for its praise. The summary is looked at after 24100 ms, still inside the 30000 ms waited
    // below.
    int64_t t = r.h.clock().NowMs();
    std::vector<std::string> tasks;
    for (int i = 0; i < 4; ++i)
        r.h.At(t + 100 + 6000 * i, [&] {
            tasks.push_back(form->Label_liczba->Caption());
            EXPECT_TRUE(form->Launched().mixed);
            for (char ch : std::to_string(form->Task().expected)) r.h.Press(SDLK_0 + (ch - '0'));
        });
    SummaryLook summary;
    r.h.At(t + 100 + 6000 * 4, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(30000);
    EXPECT_EQ(tasks.size(), 4u);
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, "0");
}

TEST(TimesDividedScreenTest, AWrongSignComesBackAsAQuestionMarkAndLateChoicesAreDropped) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_brakujacy_znak2*>(Forms().Form_brakujacy_znak2);
    int64_t t = r.h.clock().NowMs();
    TimesDividedEquation e;
    std::string signWhileJudged, fontWhileJudged, signAfter, fontAfter;
    int mistakesAfterWrong = -1, mistakesAfter = -1, leftAfter = -1;
    bool sameEquation = false;
    r.h.At(t + 100, [&] {
        // An equation that only one sign makes true.
        while (TimesDividedFits(form->Equation(), kTimes) && TimesDividedFits(form->Equation(), kDivided)) {
            r.h.app().SleepMs(1000);
            // The loop relies on FormShow drawing a new equation while the form stays open. It
            // stops at one like 6 ? 3 = 18; with 6 ? 1 = 6 both signs are right and there would be
            // no wrong button to click.
            form->FormShow();
        }
        e = form->Equation();
        TimesDivided wrong = e.sign == kTimes ? kDivided : kTimes;
        // Scheduled before the click, because ClickOn returns only when the wrong sign has already
        // given way to the question mark. Half a second in, the chosen sign is still on show.
        r.h.At(r.h.clock().NowMs() + 500, [&] {
            signWhileJudged = form->Label_znak->Caption();
            fontWhileJudged = form->Label_znak->GetFont().name;
        });
        r.h.ClickOn(form->Signs->Button(wrong));
        signAfter = form->Label_znak->Caption();
        fontAfter = form->Label_znak->GetFont().name;
        mistakesAfterWrong = CurrentRun().MistakeCount;
        const TimesDividedEquation& now = form->Equation();
        sameEquation = now.left == e.left && now.right == e.right && now.result == e.result;
        int64_t at = r.h.clock().NowMs();
        r.h.KeyAt(at + 500, wrong == kTimes ? SDLK_KP_MULTIPLY : SDLK_KP_DIVIDE);  // dropped
        // ClickAt takes a time and a point instead of a control, so the middle of the wrong button
        // is worked out in advance.
        Rect other = form->Signs->Button(wrong)->FormBounds();
        r.h.ClickAt(at + 1080, other.x + other.w / 2, other.y + other.h / 2);  // dropped
        r.h.Press(e.sign == kTimes ? SDLK_KP_MULTIPLY : SDLK_SLASH);
        // Should still be 1 after the right sign. A late key or click that was judged as a wrong
        // answer would show up here as a second mistake.
        mistakesAfter = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    // While it is judged, the wrong choice itself is on show: the colon when times was right, the
    // dot when division was.
    EXPECT_EQ(signWhileJudged, e.sign == kTimes ? ":" : "\u00B7");
    EXPECT_EQ(fontWhileJudged, "Courier New");
    EXPECT_EQ(signAfter, "?");
    EXPECT_EQ(fontAfter, "Arial");
    EXPECT_TRUE(sameEquation);
    EXPECT_EQ(mistakesAfterWrong, 1);
    EXPECT_EQ(mistakesAfter, 1);
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    ExpectLeftEarly(r, form, 1);
}

// Every equation answered with times where times fits: the both-right ones count as right.
TEST(TimesDividedScreenTest, AWholeRunEndsOnTheSummary) {
    test::AllForms r;
    auto* form = static_cast<TForm_brakujacy_znak2*>(Forms().Form_brakujacy_znak2);
    CurrentSettings().QuestionCount = 3;
    int64_t t = r.h.clock().NowMs();
    int asked = 0;
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 3000 * i, [&] {
            ++asked;
            const TimesDividedEquation& e = form->Equation();
            r.h.ClickOn(form->Signs->Button(TimesDividedFits(e, kTimes) ? kTimes : kDivided));
        });
    SummaryLook summary;
    // The answers fall at 100, 3100 and 6100 ms, so this look comes at 10600 ms, 4500 ms after the
    // last one.
    r.h.At(t + 100 + 3000 * 3 + 1500, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(20000);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, "0");
}

// A button whose sign is not the right one.
int WrongButton(CompareSign right) {
    // Button 1 stands for "greater", 2 for "equal" and 3 for "less". The first one that does not
    // match is taken, so the result is 2 when "greater" is right and 1 otherwise.
    for (int b = 1; b <= 3; ++b)
        if (CompareSignOfButton(b) != right) return b;
    return 0;
}
// Turns a sign back into its button number. As with SignForKey, 0 means that no button has it.
int RightButton(CompareSign right) {
    for (int b = 1; b <= 3; ++b)
        if (CompareSignOfButton(b) == right) return b;
    return 0;
}

// Whether the shown pictures of a field lie on distinct cells inside the frame.
bool OnDistinctCellsWithin(const PictureField& field, Rect frame) {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < field.Slots->Count(); ++i) {
        // The slots are numbered from First(), which need not be 0. Hidden pictures are passed
        // over below, as they take up no cell.
        const Image* image = (*field.Slots)[field.Slots->First() + i];
        if (!image->Visible()) continue;
        Rect b = image->Bounds();
        // A picture may touch the frame's edge but not cross it. The test makes sense only while
        // the frame and the pictures are measured from the same origin.
        if (b.x < frame.x || b.y < frame.y || b.x + b.w > frame.x + frame.w || b.y + b.h > frame.y + frame.h) return false;
        if (!cells.insert({b.x, b.y}).second) return false;
    }
    return true;
}

TEST(ComparePicturesScreenTest, CountsAreWrittenOnlyAfterTheRightSign) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n[Zakresy]\r\nwiecej_mniej1_1=100\r\nwiecej_mniej1_2=100\r\n");
    auto* form = static_cast<TForm_wiecej_mniej*>(Forms().Form_wiecej_mniej);
    int64_t t = r.h.clock().NowMs();
    Comparison q;
    int leftShown = -1, rightShown = -1, mistakes = -1, leftAfter = -1;
    bool placed = false, picturesStay = false;
    std::string signWhileJudged, signAfterWrong, countsBefore, written;
    r.h.At(t + 100, [&] {
        q = form->Question();
        leftShown = form->LeftField->Shown();
        rightShown = form->RightField->Shown();
        placed = OnDistinctCellsWithin(*form->LeftField, form->Ramka2->Bounds()) &&
                 OnDistinctCellsWithin(*form->RightField, form->Ramka1->Bounds());
        // The three captions are joined so that one comparison with the empty string shows that
        // none of them gives the counts away before the right sign is chosen.
        countsBefore = form->Label_liczba_lewa->Caption() + form->Label_znak2->Caption() + form->Label_liczba_prawa->Caption();
        int wrong = WrongButton(q.sign);
        r.h.At(r.h.clock().NowMs() + 500, [&] { signWhileJudged = form->Label_znak1->Caption(); });
        r.h.ClickOn(form->Signs->Button(wrong));
        signAfterWrong = form->Label_znak1->Caption();
        picturesStay = form->LeftField->Shown() == q.left && form->RightField->Shown() == q.right;
        int64_t now = r.h.clock().NowMs();
        r.h.KeyAt(now + 300, SDLK_DOWN);  // while the right sign waits: dropped
        // Runs while the right answer is still being shown; once the click below has returned, the
        // written counts would have to be looked for on the next question's screen.
        r.h.At(now + 1100, [&] {
            written = form->Label_liczba_lewa->Caption() + " " + form->Label_znak2->Caption() + " " +
                      form->Label_liczba_prawa->Caption();
        });
        r.h.ClickOn(form->Signs->Button(RightButton(q.sign)));
        mistakes = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    EXPECT_EQ(leftShown, q.left);
    EXPECT_EQ(rightShown, q.right);
    EXPECT_TRUE(placed);
    EXPECT_EQ(countsBefore, "");
    EXPECT_EQ(signWhileJudged, CompareSignText(CompareSignOfButton(WrongButton(q.sign))));
    EXPECT_EQ(signAfterWrong, "?");
    EXPECT_TRUE(picturesStay);
    EXPECT_EQ(written, std::to_string(q.left) + " " + CompareSignText(q.sign) + " " + std::to_string(q.right));
    EXPECT_EQ(mistakes, 1);
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    std::vector<std::string> lines = LogLines();
    // One heading, the wrong answer, the right answer and the closing line. The down key pressed
    // during the wait must leave no line of its own.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("[" + Services().Text("p", "p11") + "]"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "[-] Task " + ComparisonText(q) + " answer " + CompareSignText(CompareSignOfButton(WrongButton(q.sign))));
    EXPECT_EQ(lines[2], "[+] Task " + ComparisonText(q) + " answer " + CompareSignText(q.sign));
    ExpectLeftEarly(r, form, 1);
}

// The smallest range without zero: always 1 = 1, answered with the down arrow.
TEST(ComparePicturesScreenTest, AWholeRunOfOneAgainstOneEndsOnTheSummary) {
    // With both limits at 1 and zero not allowed, 1 is the only count left on either side, so
    // "equal" can be pressed without looking at the question.
    test::AllForms r("[Zakresy]\r\nwiecej_mniej1_1=1\r\nwiecej_mniej1_2=1\r\n");
    auto* form = static_cast<TForm_wiecej_mniej*>(Forms().Form_wiecej_mniej);
    CurrentSettings().QuestionCount = 3;
    int64_t t = r.h.clock().NowMs();
    std::vector<std::string> asked;
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 4000 * i, [&] {
            asked.push_back(ComparisonText(form->Question()));
            r.h.Press(SDLK_DOWN);
        });
    SummaryLook summary;
    r.h.At(t + 100 + 4000 * 3, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(20000);
    EXPECT_EQ(asked, std::vector<std::string>(3, "1 ? 1"));
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, "0");
}

TEST(CompareNumbersScreenTest, TheFirstMistakeShowsRowsOfTenOnce) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n[Zakresy]\r\nwiecej_mniej2_1=30\r\nwiecej_mniej2_2=30\r\n");
    auto* form = static_cast<TForm_wiecej_mniej2*>(Forms().Form_wiecej_mniej2);
    int64_t t = r.h.clock().NowMs();
    Comparison q;
    bool panelsBefore = true, panelsAfterWrong = false, samePictures = false, rowsOfTen = false;
    int leftShown = -1, rightShown = -1, mistakes = -1, leftAfter = -1, shownAfterRight = -1;
    bool panelsAfterRight = true;
    std::string numbers;
    r.h.At(t + 100, [&] {
        q = form->Question();
        numbers = form->Label_liczba_lewa->Caption() + " " + form->Label_znak1->Caption() + " " + form->Label_liczba_prawa->Caption();
        // Either panel on show would already be too early, hence "or" here; after the mistake both
        // have to be there, hence "and".
        panelsBefore = form->Panel_lewy->Visible() || form->Panel_prawy->Visible();
        int wrong = WrongButton(q.sign);
        r.h.ClickOn(form->Signs->Button(wrong));
        panelsAfterWrong = form->Panel_lewy->Visible() && form->Panel_prawy->Visible();
        leftShown = form->LeftField->Shown();
        rightShown = form->RightField->Shown();
        // The first ten in the middle row, left to right.
        rowsOfTen = true;
        // The cells are 32 pixels apart and start 8 pixels in. The middle row, number 4, lies at y
        // = 8 + 128 = 136, and the third picture at x = 8 + 64 = 72. With fewer than ten pictures
        // only those shown are checked.
        for (int k = 1; k <= std::min(q.left, 10); ++k)
            rowsOfTen &= (*form->LeftField->Slots)[k]->Bounds().y == 8 + 32 * 4 && (*form->LeftField->Slots)[k]->Bounds().x == 8 + 32 * (k - 1);
        cairo_surface_t* first = (*form->LeftField->Slots)[1]->GetPicture().Surface();
        r.h.ClickOn(form->Signs->Button(wrong));  // wrong again: no new pictures
        samePictures = (*form->LeftField->Slots)[1]->GetPicture().Surface() == first && form->LeftField->Shown() == leftShown;
        // Presses the key that belongs to the wrong button, so if it were taken it would count as
        // a third mistake and the expected 2 would not hold.
        r.h.KeyAt(r.h.clock().NowMs() + 300, wrong == 1 ? SDLK_LEFT : wrong == 2 ? SDLK_DOWN : SDLK_RIGHT);  // dropped
        r.h.ClickOn(form->Signs->Button(RightButton(q.sign)));
        mistakes = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        panelsAfterRight = form->Panel_lewy->Visible() || form->Panel_prawy->Visible();
        shownAfterRight = form->LeftField->Shown() + form->RightField->Shown();
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    EXPECT_EQ(numbers, std::to_string(q.left) + " ? " + std::to_string(q.right));
    EXPECT_FALSE(panelsBefore);
    EXPECT_TRUE(panelsAfterWrong);
    EXPECT_EQ(leftShown, q.left);
    EXPECT_EQ(rightShown, q.right);
    EXPECT_TRUE(rowsOfTen);
    EXPECT_TRUE(samePictures);
    EXPECT_EQ(mistakes, 2);
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    EXPECT_FALSE(panelsAfterRight);
    EXPECT_EQ(shownAfterRight, 0);
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the text. The sign at its end is left open.
    EXPECT_EQ(lines[1].rfind("[-] Task " + ComparisonText(q) + " answer ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3], "[+] Task " + ComparisonText(q) + " answer " + CompareSignText(q.sign));
    ExpectLeftEarly(r, form, 2);
}

TEST(CompareNumbersScreenTest, AWholeRunWithZeroEndsOnTheSummary) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n[Zero]\r\nwiecej_mniej2=1\r\n");
    auto* form = static_cast<TForm_wiecej_mniej2*>(Forms().Form_wiecej_mniej2);
    CurrentSettings().QuestionCount = 3;
    int64_t t = r.h.clock().NowMs();
    std::vector<std::string> asked;
    const SDL_Keycode keys[3] = {SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT};  // >, =, <
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 3000 * i, [&] {
            const Comparison& q = form->Question();
            asked.push_back(ComparisonText(q));
            // Buttons count from 1 and the array from 0, so "equal", button 2, picks the down
            // arrow at index 1.
            r.h.Press(keys[RightButton(q.sign) - 1]);
        });
    SummaryLook summary;
    r.h.At(t + 100 + 3000 * 3, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(20000);
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, "0");
    ASSERT_EQ(asked.size(), 3u);
    std::vector<std::string> lines = LogLines();
    // A heading, three right answers and the closing line, which in a finished run says nothing
    // about leaving before the end.
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[1 + i].rfind("[+] Task " + asked[i] + " answer ", 0), 0u) << lines[1 + i];
    EXPECT_EQ(lines[4], "....:[Mistakes: 0]:....");
}

}  // namespace
}  // namespace numi
