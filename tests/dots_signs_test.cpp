/*
 * Checks three arithmetic exercises on two levels. The first tests draw questions from thousands
 * of fixed seeds and check what must hold for each draw, so a failure can be repeated exactly. The
 * later ones drive the real screens: callbacks are put on the virtual clock before ShowModal
 * starts the screen, act as the child would, and store what they see in captured locals that are
 * compared after the screen has closed. A click or key press inside a callback returns only once
 * the answer has been dealt with, so anything meant to happen during a reward has to be scheduled
 * before the click that earns it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <map>
#include <set>

#include "app/form_registry.h"
#include "exercises/addsub/add_subtract_dots.h"
#include "exercises/addsub/dots_signs_questions.h"
#include "exercises/addsub/find_operation.h"
#include "exercises/addsub/missing_sign_plus_minus.h"
#include "harness.h"
#include "services/activity_log.h"
#include "services/shared_state.h"
#include "exercises/summary_form.h"

namespace numi {
namespace {

// --- drawing, over many seeds

TEST(DotQuestionTest, CardsStayWithinTheRangeAndTheLargestCard) {
    // Requested ranges are brought into 1 to 10: 0 behaves as 1 and 25 as 10. Range 1 has to allow
    // zero even when it is off, because the smallest sum without a zero is 1 + 1 = 2. Range 2
    // needs none, as 1 + 1 = 2 and 2 - 1 = 1 both fit.
    const struct {
        int range;
        bool zero;
        int usable;  // the range the questions keep to
        bool zeroOccurs;
    } cases[] = {{1, true, 1, true},   {1, false, 1, true},  // range 1 always allows zero
                 {2, false, 2, false}, {2, true, 2, true},   {5, false, 5, false}, {10, false, 10, false},
                 {10, true, 10, true}, {0, false, 1, true},  {25, false, 10, false}};
    for (const auto& c : cases) {
        for (bool sub : {false, true}) {
            std::set<std::string> seen;
            bool sawZero = false;
            for (uint32_t seed = 0; seed < 3000; ++seed) {
                Random rng;
                rng.Seed(1700000000 + seed);
                DotQuestion q = DrawDotQuestion(rng, sub, c.range, c.zero);
                SCOPED_TRACE(DotTaskText(q));
                ASSERT_EQ(q.subtraction, sub);
                ASSERT_EQ(q.answer, sub ? q.left - q.right : q.left + q.right);
                for (int n : {q.left, q.right, q.answer}) {
                    ASSERT_GE(n, 0);
                    ASSERT_LE(n, c.usable);
                    ASSERT_LE(n, kLargestDotCard);  // a card and an answer button for every number
                }
                // Gathered over all seeds, because a single draw cannot show whether zero occurs.
                // The comparison after the loop works both ways: a zero must turn up where it is
                // allowed and must never turn up elsewhere, not even as the answer of 3 - 3.
                sawZero |= q.left == 0 || q.right == 0 || q.answer == 0;
                seen.insert(DotTaskText(q));
            }
            EXPECT_EQ(sawZero, c.zeroOccurs) << c.range << " " << c.zero;
            // Range 1 leaves so few questions that the whole set can be listed. 1 + 1 is missing
            // because its answer is 2, and 0 - 1 because its answer would be negative.
            if (c.usable == 1) {
                const std::set<std::string> differences{"1 - 0 = ?", "0 - 0 = ?", "1 - 1 = ?"},
                    sums{"0 + 0 = ?", "0 + 1 = ?", "1 + 0 = ?"};
                EXPECT_EQ(seen, sub ? differences : sums);
            }
        }
    }
}

TEST(SignEquationTest, EquationsHoldWithTheirSignAndStayInRange) {
    // The usable range here runs from 2 to 100: 1 is raised to 2 and 255 lowered to 100. It cannot
    // start at 1, because without zeros the smallest equation is 1 + 1 = 2.
    const struct {
        int range;
        bool zero;
        int usable;
    } cases[] = {{2, false, 2}, {2, true, 2}, {10, false, 10}, {10, true, 10}, {100, false, 100}, {1, false, 2}, {255, true, 100}};
    for (const auto& c : cases) {
        std::set<std::string> seen;
        std::set<int> signs;
        for (uint32_t seed = 0; seed < 3000; ++seed) {
            Random rng;
            rng.Seed(1700000000 + seed);
            SignEquation e = DrawSignEquation(rng, c.range, c.zero);
            std::string text = std::to_string(e.left) + "?" + std::to_string(e.right) + "=" + std::to_string(e.result);
            SCOPED_TRACE(text);
            ASSERT_TRUE(SignFits(e, e.sign));
            // The other sign is right too only when nothing is added or taken away.
            ASSERT_EQ(SignFits(e, e.sign == kPlus ? kMinus : kPlus), e.right == 0);
            for (int n : {e.left, e.right, e.result}) {
                // With zero off the limit holds for the result as well as the two operands, so 3 -
                // 3 = 0 must not be drawn either.
                ASSERT_GE(n, c.zero ? 0 : 1);
                ASSERT_LE(n, c.usable);
            }
            seen.insert(text);
            signs.insert(e.sign);
        }
        EXPECT_EQ(signs.size(), 2u);
        // With all three numbers between 1 and 2, only 1 + 1 = 2 and 2 - 1 = 1 exist. Finding
        // exactly these two also shows that neither is left out.
        if (c.usable == 2 && !c.zero) {
            EXPECT_EQ(seen, (std::set<std::string>{"1?1=2", "2?1=1"}));
        }
    }
}

TEST(SignEquationTest, AChosenSignIsRightWhenItMakesTheEquationTrue) {
    const struct {
        int left, right, result;
        bool plus, minus;
    } cases[] = {
        {7, 0, 7, true, true},    // either sign: a + 0 = a - 0
        {0, 0, 0, true, true},
        {0, 5, 5, true, false},   // a = 0 needs plus
        {5, 5, 0, false, true},   // a result of 0 needs minus
        {12, 5, 7, false, true},
        {3, 4, 7, true, false},
        {100, 50, 50, false, true},
        {50, 50, 100, true, false},
    };
    for (const auto& c : cases) {
        // The stored sign is plus in every row, even where plus is wrong, as in 12 ? 5 = 7.
        // SignFits therefore has to work from the three numbers; comparing the choice with e.sign
        // would fail these rows.
        SignEquation e{c.left, c.right, c.result, kPlus};
        EXPECT_EQ(SignFits(e, kPlus), c.plus) << c.left << "?" << c.right << "=" << c.result;
        EXPECT_EQ(SignFits(e, kMinus), c.minus) << c.left << "?" << c.right << "=" << c.result;
    }
}

// The value of a tile's caption, read as a child would.
int Evaluate(const std::string& text) {
    // The operator is searched for as a string and skipped by its byte length, since the en dash
    // and the middle dot take several bytes in UTF-8. For "7–3" the dash is found at 1, x is read
    // from "7" and y from what follows its three bytes. A plain hyphen is not accepted and ends in
    // the failure below.
    for (const char* op : {"+", "\u2013", "\u00B7", ":"}) {
        size_t at = text.find(op);
        if (at == std::string::npos) continue;
        int x = std::stoi(text.substr(0, at)), y = std::stoi(text.substr(at + std::strlen(op)));
        std::string o = op;
        if (o == "+") return x + y;
        if (o == "\u2013") return x - y;
        if (o == "\u00B7") return x * y;
        // A divisor of 0 is reported as a failure and gives -1, so the test goes on instead of
        // crashing on the division. No tile has the value -1, so the caller's comparison fails as
        // well.
        EXPECT_NE(y, 0) << text;
        return y ? x / y : -1;
    }
    ADD_FAILURE() << "no operator in " << text;
    return -1;
}

TEST(ExpressionTest, CaptionsMatchTheirValuesAndTheTargetAlwaysMatches) {
    using K = ExpressionKind;
    // The limits follow from the smallest operands. Without zeros a sum is at least 1 + 1 = 2,
    // which is why range 0 still gives 2, and a difference in range 100 is at most 100 - 1 = 99.
    // Products and quotients may be 0 although zero is off in their rows.
    const struct {
        K kind;
        int range;
        bool zero;
        int lowest, highest;  // of the values
        const char* op;
    } cases[] = {{K::Sums, 2, false, 2, 2, "+"},        {K::Sums, 10, false, 2, 10, "+"},
                 {K::Sums, 10, true, 0, 10, "+"},        {K::Sums, 100, false, 2, 100, "+"},
                 {K::Sums, 0, false, 2, 2, "+"},         {K::Differences, 2, false, 1, 1, "\u2013"},
                 {K::Differences, 10, true, 0, 10, "\u2013"}, {K::Differences, 100, false, 1, 99, "\u2013"},
                 {K::Products, 10, false, 0, 100, "\u00B7"}, {K::Quotients, 10, false, 0, 10, ":"}};
    for (const auto& c : cases) {
        std::set<int> values;
        for (uint32_t seed = 0; seed < 500; ++seed) {
            Random rng;
            rng.Seed(1700000000 + seed);
            std::array<Expression, 9> tiles = DrawExpressions(rng, c.kind, c.range, c.zero);
            for (const Expression& e : tiles) {
                SCOPED_TRACE(e.text);
                ASSERT_NE(e.text.find(c.op), std::string::npos);
                // This needs its own check, because std::stoi skips leading blanks and stops at
                // trailing ones: Evaluate would read "7 + 3" just as well as "7+3".
                ASSERT_EQ(e.text.find(' '), std::string::npos);
                ASSERT_EQ(Evaluate(e.text), e.value);
                ASSERT_GE(e.value, c.lowest);
                ASSERT_LE(e.value, c.highest);
                if (c.kind == K::Sums || c.kind == K::Differences) {
                    // std::stoi stops at the operator, so this is the left operand. Checking the
                    // value alone is not enough for differences: 15–9 gives 6, which fits range
                    // 10, while 15 does not.
                    int first = std::stoi(e.text);
                    ASSERT_LE(first, std::max(c.range, 2));
                }
                values.insert(e.value);
            }
            // The target is drawn as the index of a tile and not as a number, so at least that
            // tile matches and a question can always be solved.
            int target = tiles[DrawTargetTile(rng)].value;
            ASSERT_GE(CountMatches(tiles, target), 1);
        }
        if (c.zero) {
            EXPECT_TRUE(values.count(0)) << c.range;
        }
    }
}

// A drawn divisor 0 becomes 2: the divisor 2 comes about twice as often as any other.
TEST(ExpressionTest, QuotientsNeverDivideByZero) {
    // One generator runs through all 44000 draws. Eleven equally likely divisors, 0 to 10, would
    // come about 4000 times each; with 0 turned into 2, the divisor 2 comes about 8000 times. The
    // tolerance of 0.15 allows 600 draws either way.
    std::map<int, int> divisors;
    Random rng;
    rng.Seed(1700000000);
    for (int i = 0; i < 44000; ++i) {
        Expression e = DrawExpression(rng, ExpressionKind::Quotients, 0, false);
        divisors[std::stoi(e.text.substr(e.text.find(':') + 1))]++;
    }
    EXPECT_EQ(divisors.count(0), 0u);
    EXPECT_EQ(divisors.size(), 10u);
    for (int d = 1; d <= 10; ++d) {
        double share = divisors[d] / 4000.0;
        EXPECT_NEAR(share, d == 2 ? 2.0 : 1.0, 0.15) << d;
    }
}

// --- the screens, through the real input path on the virtual clock

// Whether an image shows the given picture of the data folder.
bool Shows(const Image* image, const std::string& dataFile) {
    // The expected picture is loaded afresh from the file, so the two surfaces are different
    // objects and must be compared by their pixels. A picture without a surface on either side
    // counts as not shown.
    Picture expected = Picture::Load(Services().DataPath(dataFile));
    cairo_surface_t* a = image->GetPicture().Surface();
    cairo_surface_t* b = expected.Surface();
    if (!a || !b) return false;
    // Cairo asks for a flush before the pixel data is read directly, as drawing may still be
    // pending.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int h = cairo_image_surface_get_height(a), stride = cairo_image_surface_get_stride(a);
    // Height and stride are compared first, and && stops at a difference, so memcmp never reads
    // past the end of the smaller surface.
    return h == cairo_image_surface_get_height(b) && stride == cairo_image_surface_get_stride(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), static_cast<size_t>(h * stride)) == 0;
}

// Counting starts at First(), because an index range need not begin at 0.
int VisibleCount(const PictureSlots& slots) {
    int n = 0;
    for (int k = slots.First(); k < slots.First() + slots.Count(); ++k) n += slots[k]->Visible();
    return n;
}

// Takes 0 to 10. There is no single digit key for 10, so F10 stands in; the rest relies on SDL
// numbering its digit keys consecutively.
SDL_Keycode KeyForNumber(int n) { return n == 10 ? SDLK_F10 : SDLK_0 + n; }

// Indexed by tile number. The order runs down the columns of the keyboard, Q A Z, then W S X, then
// E D C, so tile 5 is picked with X.
const SDL_Keycode kTileKeys[9] = {SDLK_q, SDLK_a, SDLK_z, SDLK_w, SDLK_s, SDLK_x, SDLK_e, SDLK_d, SDLK_c};

using test::LogLines;

using test::SummaryLook;

TEST(DotsScreenTest, StrongerHintsThenTheRewardAndLateInputIsDropped) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_dodawanie_odejmowanie1*>(Forms().Form_dodawanie_odejmowanie1);
    int64_t t = r.h.clock().NowMs();
    DotQuestion q;
    struct Look {
        bool questionCard = false, resultCard = false;
        int buttons = 0, mistakes = 0;
        bool rightButtonLeft = false;
    };
    std::vector<Look> looks;
    int rewards = -1, numbers = -1, mistakesAfter = -1, leftAfter = -1, rewardsAfter = -1, buttonsAfter = -1;
    bool zeroNumber = false, resultAfterRight = false, questionCardAfter = false;
    // Reads q when it is called, so q must be filled before the first look. The button of the
    // right answer is noted separately, because a count of one does not tell which button was
    // left.
    auto look = [&] {
        int buttons = 0;
        for (int n = 0; n <= 10; ++n) buttons += (*form->Answers)[n]->Visible();
        looks.push_back({Shows(form->Image_kwadrat3, "kwadrat_pytajnik.numi"),
                         Shows(form->Image_kwadrat3, "kwadrat" + std::to_string(q.answer) + ".numi"), buttons,
                         CurrentRun().MistakeCount, (*form->Answers)[q.answer]->Visible()});
    };
    r.h.At(t + 100, [&] {
        // A copy, because the form moves on to its next question after the right answer while the
        // checks at the end still need this one.
        q = form->Question();
        // The remainder keeps the wrong number on an existing button: for the answer 3 it is 4,
        // for 10 it wraps round to 0.
        int wrong = (q.answer + 1) % 11;
        // Each time again after a while: at once, it would be the rest of a double click.
        for (int i = 0; i < 3; ++i) {
            r.h.ClickOn((*form->Answers)[wrong]);
            look();
            r.h.app().WaitMs(kDoubleClickMs);
        }
        r.h.Press(KeyForNumber(wrong));  // the keyboard reaches a hidden button
        look();
        // The late key and the look at the reward are scheduled before the right answer is
        // clicked, since that click returns only after the walk. Had the late key been judged, the
        // mistakes would be 5 and not 4.
        int64_t now = r.h.clock().NowMs();
        r.h.KeyAt(now + 50, KeyForNumber(wrong));  // during the creature's walk: dropped
        r.h.At(now + 600, [&] {
            resultAfterRight = Shows(form->Image_kwadrat3, "kwadrat" + std::to_string(q.answer) + ".numi");
            rewards = VisibleCount(*form->Rewards);
            numbers = VisibleCount(*form->Numbers);
            zeroNumber = (*form->Numbers)[0]->Visible();
        });
        r.h.ClickOn((*form->Answers)[q.answer]);
        mistakesAfter = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        rewardsAfter = VisibleCount(*form->Rewards) + VisibleCount(*form->Numbers);
        buttonsAfter = 0;
        for (int n = 0; n <= 10; ++n) buttonsAfter += (*form->Answers)[n]->Visible();
        questionCardAfter = Shows(form->Image_kwadrat3, "kwadrat_pytajnik.numi");
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    // Shows that the callback ran to its end, and must stop the test otherwise, because the lines
    // below index into looks.
    ASSERT_EQ(looks.size(), 4u);
    // First wrong answer: only the remark. Second: the result card. Third: only the right button.
    EXPECT_TRUE(looks[0].questionCard);
    EXPECT_EQ(looks[0].buttons, 11);
    EXPECT_TRUE(looks[1].resultCard);
    EXPECT_EQ(looks[1].buttons, 11);
    EXPECT_TRUE(looks[2].resultCard);
    EXPECT_EQ(looks[2].buttons, 1);
    EXPECT_TRUE(looks[2].rightButtonLeft);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(looks[i].mistakes, i + 1);
    EXPECT_TRUE(resultAfterRight);
    EXPECT_EQ(rewards, q.answer);
    // The answer 4 shows four rewards and four numbers, with the number 0 hidden. The answer 0 has
    // no reward to show, so the number 0 appears alone and the count is 1.
    EXPECT_EQ(numbers, q.answer == 0 ? 1 : q.answer);
    EXPECT_EQ(zeroNumber, q.answer == 0);
    EXPECT_EQ(mistakesAfter, 4);
    // Four wrong answers and one right one use up a single question: only the right answer counts
    // it down.
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    EXPECT_EQ(rewardsAfter, 0);
    EXPECT_EQ(buttonsAfter, 11);
    EXPECT_TRUE(questionCardAfter);
    // Escape: back to the menu, no summary, the mistakes in the log.
    EXPECT_FALSE(form->IsShown());
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "....:[Mistakes: 4]:...:[Left before the end]:....");
}

// The smallest range with subtractions: the screen shows the en dash, the log a hyphen, and a
// result 0 is rewarded with the number 0 alone.
TEST(DotsScreenTest, AWholeRunOfTheSmallestRangeEndsOnTheSummary) {
    // Zero is switched off, but range 1 draws it anyway, so both 0 and 1 can be the answer in this
    // run.
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n[Zakresy]\r\nod_kropek=1\r\n[Zero]\r\nodejmowanie_kropek=0\r\n");
    auto* form = static_cast<TForm_dodawanie_odejmowanie1*>(Forms().Form_dodawanie_odejmowanie1);
    form->SetLaunch({Operation::Subtraction});
    CurrentSettings().QuestionCount = 3;
    int64_t t = r.h.clock().NowMs();
    std::vector<std::string> tasks;
    for (int i = 0; i < 3; ++i)
        r.h.At(t + 100 + 4000 * i, [&] {
            const DotQuestion& q = form->Question();
            tasks.push_back(DotTaskText(q));
            EXPECT_EQ(form->StaticText_operator->Caption(), "\u2013");
            EXPECT_LE(q.left, 1);
            int64_t now = r.h.clock().NowMs();
            // Copied into the later callback, because q refers to the form's own question, which
            // may have changed by then.
            int answer = q.answer;
            r.h.At(now + 1500, [&, answer] {
                EXPECT_EQ((*form->Numbers)[0]->Visible(), answer == 0);
                EXPECT_EQ(VisibleCount(*form->Rewards), answer);
            });
            r.h.ClickOn((*form->Answers)[q.answer]);
        });
    SummaryLook summary;
    r.h.At(t + 100 + 4000 * 3, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(10000);  // past the look at the summary
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, "0");
    EXPECT_NE(summary.praise, "");
    ASSERT_EQ(tasks.size(), 3u);
    std::vector<std::string> lines = LogLines();
    // One header, one line for each of the three tasks and the closing line with the mistakes.
    // Below, rfind with position 0 finds the text only at the very start of a line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("]:..:[Count the dots, add or take away, then click the answer.]:...."), std::string::npos) << lines[0];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[1 + i].rfind("[+] Task " + tasks[i] + " answer ", 0), 0u) << lines[1 + i];
    EXPECT_NE(lines[1].find(" - "), std::string::npos);
    EXPECT_EQ(lines[4], "....:[Mistakes: 0]:....");
}

TEST(MissingSignScreenTest, AWrongSignShowsTheHintOnceAndLateChoicesAreDropped) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_brakujacy_znak1*>(Forms().Form_brakujacy_znak1);
    int64_t t = r.h.clock().NowMs();
    SignEquation e;
    std::string signWhileJudged;
    int pictures = -1, crossed = -1, mistakesAfter = -1, leftAfter = -1, hintAfter = -1;
    bool samePictures = false, signBack = false, crossedAtEnd = false;
    r.h.At(t + 100, [&] {
        e = form->Equation();  // zero is off: exactly one sign is right
        bool plusRight = e.sign == kPlus;
        // Scheduled before the click, as the sign stands in the equation only while it is judged;
        // once the click returns, the label is back to "?".
        r.h.At(r.h.clock().NowMs() + 500, [&] { signWhileJudged = form->Label_znak->Caption(); });
        r.h.ClickOn(form->Signs->Button(plusRight ? kMinus : kPlus));
        signBack = form->Label_znak->Caption() == "?";
        pictures = VisibleCount(*form->Hint->Slots);
        crossed = VisibleCount(*form->Hint->CrossOuts);
        // The hint shows a + b pictures, where a is what remains uncrossed. For 3 + 4 = 7, a is 3
        // and none of the 7 pictures is crossed out. For 12 - 5 = 7, a is 7, and of the 12
        // pictures numbers 8 to 12 are crossed out.
        int a = plusRight ? e.left : e.result;
        crossedAtEnd = true;
        for (int k = a + 1; k <= a + e.right; ++k) crossedAtEnd &= (*form->Hint->CrossOuts)[k]->Visible() != plusRight;
        // The surface pointer serves as the identity of the picture: if the second mistake drew
        // the hint again, slot 1 would hold another surface.
        cairo_surface_t* first = (*form->Hint->Slots)[1]->GetPicture().Surface();
        r.h.Press(plusRight ? SDLK_KP_MINUS : SDLK_KP_PLUS);  // wrong again, by key: no new pictures
        samePictures = (*form->Hint->Slots)[1]->GetPicture().Surface() == first &&
                       VisibleCount(*form->Hint->Slots) == pictures;
        int64_t now = r.h.clock().NowMs();
        // The sign stays 1000 ms before it is judged; then the creature walks. Choices then are dropped.
        r.h.KeyAt(now + 1050, plusRight ? SDLK_MINUS : SDLK_EQUALS);
        // ClickAt takes a point and not a control, so the middle of the wrong sign's button is
        // worked out beforehand. Both late choices are wrong signs; if either were judged, the
        // mistakes would exceed 2.
        Rect other = form->Signs->Button(plusRight ? kMinus : kPlus)->FormBounds();
        r.h.ClickAt(now + 1080, other.x + other.w / 2, other.y + other.h / 2);
        r.h.ClickOn(form->Signs->Button(plusRight ? kPlus : kMinus));
        mistakesAfter = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        hintAfter = VisibleCount(*form->Hint->Slots) + VisibleCount(*form->Hint->CrossOuts);
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    bool minus = e.sign == kMinus;
    int a = minus ? e.result : e.left;
    // The first choice was deliberately wrong, so the label showed the opposite of the right sign.
    EXPECT_EQ(signWhileJudged, minus ? "+" : "\u2013");
    EXPECT_TRUE(signBack);
    EXPECT_EQ(pictures, a + e.right);
    EXPECT_EQ(crossed, minus ? e.right : 0);
    EXPECT_TRUE(crossedAtEnd);  // the last b pictures, for a difference
    EXPECT_TRUE(samePictures);
    EXPECT_EQ(mistakesAfter, 2);
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    EXPECT_EQ(hintAfter, 0);
    EXPECT_FALSE(form->IsShown());
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    EXPECT_EQ(r.sound->playingMusic, "m0a.numi");
    // No header and no answers in the log: only the early leaving.
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "....:[Mistakes: 2]:...:[Left before the end]:....");
}

// With zero on and the smallest range, a 0 on the right makes either sign right. Plus is tried
// first every time; it is wrong exactly when plus does not fit.
TEST(MissingSignScreenTest, AWholeRunWithZeroEndsOnTheSummary) {
    test::AllForms r("[Zakresy]\r\nznak1=2\r\n[Zero]\r\nbrakujacy_znak1=1\r\n");
    auto* form = static_cast<TForm_brakujacy_znak1*>(Forms().Form_brakujacy_znak1);
    CurrentSettings().QuestionCount = 4;
    int64_t t = r.h.clock().NowMs();
    int expectedMistakes = 0, asked = 0;
    for (int i = 0; i < 4; ++i)
        r.h.At(t + 100 + 5000 * i, [&] {
            SignEquation e = form->Equation();
            ++asked;
            EXPECT_LE(std::max({e.left, e.right, e.result}), 2);
            r.h.ClickOn(form->Signs->Button(kPlus));
            // Judged from the copy taken before the click. For 2 ? 0 = 2 plus is accepted and
            // minus must not be clicked, as it would land in the next question. For 2 ? 1 = 1 plus
            // costs one mistake, and minus then finishes the question.
            if (!SignFits(e, kPlus)) {
                ++expectedMistakes;
                r.h.ClickOn(form->Signs->Button(kMinus));
            }
        });
    SummaryLook summary;
    r.h.At(t + 100 + 5000 * 4, [&] { summary.Take(r.h); });
    form->ShowModal();
    r.h.app().WaitMs(10000);  // past the look at the summary
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(summary.shown);
    EXPECT_EQ(summary.mistakes, std::to_string(expectedMistakes));
    EXPECT_EQ(CurrentRun().QuestionsLeft, 0);
}

TEST(FindOperationScreenTest, EveryMatchIsNeededAndAPickedTileIsJudgedOnce) {
    test::AllForms r("[inne]\r\nLogi=1\r\nLanguage=english\r\n");
    auto* form = static_cast<TForm_wybierz_dzialanie1*>(Forms().Form_wybierz_dzialanie1);
    int64_t t = r.h.clock().NowMs();
    int target = -1, matchCount = 0, mistakesAfterRepeat = -1, mistakesAfter = -1, leftAfter = -1, leftBeforeLast = -1, openAfter = 0;
    std::vector<TileGrid::State> beforeLast;
    r.h.At(t + 100, [&] {
        target = form->TargetNumber;
        std::vector<int> matches, others;
        for (int k = 0; k < 9; ++k) (form->Expressions()[k].value == target ? matches : others).push_back(k);
        ASSERT_EQ(form->MatchesLeft, static_cast<int>(matches.size()));
        // Two wrong tiles are needed: one to pick, and a fresh one for the late key, since a tile
        // already picked would be ignored anyway.
        ASSERT_GE(others.size(), 2u);  // the clock's seed gives a mixed grid
        r.h.ClickOn(form->Tiles->Button(others[0]));
        r.h.ClickOn(form->Tiles->Button(others[0]));  // picked: neither a click
        r.h.Press(kTileKeys[others[0]]);              // nor its key judges it again
        mistakesAfterRepeat = CurrentRun().MistakeCount;
        // Leaves out the last match, which is clicked later to finish the question. Writing i + 1
        // < size also avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < matches.size(); ++i) r.h.Press(kTileKeys[matches[i]]);
        // Skipped when there is only one match: that tile is still unpicked, and its key would
        // finish the question too early.
        if (matches.size() > 1) r.h.Press(kTileKeys[matches[0]]);  // a found match counts once
        matchCount = static_cast<int>(matches.size());
        leftBeforeLast = CurrentRun().QuestionsLeft;
        // The states are saved now because the last match brings new tiles, all of them open
        // again.
        for (int k = 0; k < 9; ++k) beforeLast.push_back(form->Tiles->TileState(k));
        r.h.KeyAt(r.h.clock().NowMs() + 50, kTileKeys[others[1]]);  // during the creature's walk: dropped
        r.h.ClickOn(form->Tiles->Button(matches.back()));
        mistakesAfter = CurrentRun().MistakeCount;
        leftAfter = CurrentRun().QuestionsLeft;
        for (int k = 0; k < 9; ++k) openAfter += form->Tiles->TileState(k) == TileGrid::State::Open && !form->Tiles->Picked(k);
        r.h.Press(SDLK_ESCAPE);
    });
    form->ShowModal();
    r.h.app().WaitMs(3000);
    EXPECT_EQ(mistakesAfterRepeat, 1);
    EXPECT_EQ(leftBeforeLast, CurrentSettings().QuestionCount);
    ASSERT_EQ(beforeLast.size(), 9u);
    int green = 0, red = 0;
    for (TileGrid::State s : beforeLast) green += s == TileGrid::State::Right, red += s == TileGrid::State::Wrong;
    EXPECT_EQ(red, 1);
    // One less than the matches, because the states were saved before the last one was picked:
    // three matches give two green tiles.
    EXPECT_EQ(green, matchCount - 1);
    EXPECT_EQ(mistakesAfter, 1);
    EXPECT_EQ(leftAfter, CurrentSettings().QuestionCount - 1);
    EXPECT_EQ(openAfter, 9);
    EXPECT_FALSE(form->IsShown());
    EXPECT_FALSE(Forms().Form_podsumowanie->IsShown());
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "....:[Mistakes: 1]:...:[Left before the end]:....");
}

// Every kind of expression, and a range so small that all nine tiles match: one wrong pick in
// the first question, then every match by its key.
TEST(FindOperationScreenTest, AWholeRunOfEveryKindEndsOnTheSummary) {
    // Range 2 without zeros allows only 1+1, so in the first case all nine tiles match and no
    // wrong pick is possible. The mode counts from 1 while Operation is cast from mode - 1.
    const struct {
        int mode;
        const char* settings;
        const char* op;
    } cases[] = {{1, "[Zakresy]\r\ndzial_dod=2\r\n", "+"},
                 {2, "[Zakresy]\r\ndzial_od=12\r\n[Zero]\r\nznajdz_dzialanie_od=1\r\n", "\u2013"},
                 {3, "", "\u00B7"},
                 {4, "", ":"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        test::AllForms r(c.settings);
        auto* form = static_cast<TForm_wybierz_dzialanie1*>(Forms().Form_wybierz_dzialanie1);
        form->SetLaunch({static_cast<Operation>(c.mode - 1)});
        CurrentSettings().QuestionCount = 2;
        int64_t t = r.h.clock().NowMs();
        int wrongPicks = 0, questions = 0;
        // i is captured by value because the callbacks run long after this loop has ended.
        for (int i = 0; i < 2; ++i)
            r.h.At(t + 100 + 5000 * i, [&, i] {
                ++questions;
                const auto& tiles = form->Expressions();
                for (const Expression& e : tiles) EXPECT_NE(e.text.find(c.op), std::string::npos) << e.text;
                if (c.mode == 1) {
                    EXPECT_EQ(CountMatches(tiles, form->TargetNumber), 9);
                }
                int target = form->TargetNumber;
                // All matches are collected before the first is pressed. The last press brings the
                // next question, and tiles refers to the form's own grid, so looking for matches
                // while pressing could read the new tiles.
                std::vector<int> matches;
                for (int k = 0; k < 9; ++k) {
                    // The wrong pick may happen during the search because it does not end the
                    // question. The counter limits it to one for the run and stays 0 when every
                    // tile matches, which is then what the summary must show.
                    if (tiles[k].value == target) matches.push_back(k);
                    else if (i == 0 && wrongPicks == 0) r.h.Press(kTileKeys[k]), ++wrongPicks;
                }
                for (int k : matches) r.h.Press(kTileKeys[k]);
            });
        SummaryLook summary;
        r.h.At(t + 100 + 5000 * 2, [&] { summary.Take(r.h); });
        form->ShowModal();
        r.h.app().WaitMs(10000);  // past the look at the summary
        EXPECT_EQ(questions, 2);
        EXPECT_TRUE(summary.shown);
        EXPECT_EQ(summary.mistakes, std::to_string(wrongPicks));
    }
}

}  // namespace
}  // namespace numi
