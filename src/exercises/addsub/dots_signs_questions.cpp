/*
 * Makes the questions for three exercises: dot cards, the missing sign, and nine expressions with
 * a value to find. Sums and differences all start from operands a and b with a + b inside the
 * range; a difference shows a + b and takes b away, so its result is a. The dot and sign questions
 * can also come back from logged text: MissedOrNew tries the missed texts with a reader that
 * refuses what no longer fits, and otherwise draws afresh.
 */
#include "exercises/addsub/dots_signs_questions.h"

#include <algorithm>

#include "exercises/mistake_deck.h"
#include "exercises/operands.h"

namespace numi {

DotSettings UsableDotSettings(int range, bool zero) {
    range = std::clamp(range, 1, kLargestDotCard);
    // Without zero the smallest sum is 1 + 1 = 2, so a range of 1 could never be met.
    return {range, zero || range < 2};
}

DotQuestion DrawDotQuestion(Random& rng, bool subtraction, int range, bool zero) {
    DotSettings s = UsableDotSettings(range, zero);
    Operands o = DrawOperands(rng, s.range, s.zero);
    DotQuestion q;
    q.subtraction = subtraction;
    // With a = 3 and b = 4 the subtraction shows 7 and 4 and the answer is 3; the addition shows 3
    // and 4 and the answer is 7.
    q.left = subtraction ? o.a + o.b : o.a;
    q.right = o.b;
    q.answer = subtraction ? o.a : o.a + o.b;
    return q;
}

std::string DotTaskText(const DotQuestion& q) {
    return std::to_string(q.left) + (q.subtraction ? " - " : " + ") + std::to_string(q.right) + " = ?";
}

std::optional<DotQuestion> ParseDotTaskText(const std::string& text) {
    for (bool subtraction : {false, true}) {
        std::optional<std::vector<int>> n = ReadStatedNumbers(text, subtraction ? "%d - %d = ?" : "%d + %d = ?", 2);
        // A difference below zero is refused, since there is no card for it.
        if (!n || (subtraction && (*n)[0] < (*n)[1])) continue;
        DotQuestion q{subtraction, (*n)[0], (*n)[1], subtraction ? (*n)[0] - (*n)[1] : (*n)[0] + (*n)[1]};
        // Writing the question again and comparing accepts only the exact form DotTaskText
        // produces, so a number with a leading zero, for instance, is turned down.
        if (DotTaskText(q) == text) return q;
    }
    return std::nullopt;
}

DotQuestion DrawDotQuestion(const std::vector<std::string>& missed, Random& rng, bool subtraction, int range, bool zero) {
    return MissedOrNew(
        missed,
        [&](const std::string& text) -> std::optional<DotQuestion> {
            std::optional<DotQuestion> q = ParseDotTaskText(text);
            if (!q || q->subtraction != subtraction) return std::nullopt;
            DotSettings s = UsableDotSettings(range, zero);
            // Brings the question back to the operands it was drawn from, because the range limits
            // a + b: "7 - 4 = ?" gives a = 3 and b = 4, whose sum 7 is the number on the first
            // card.
            Operands o{subtraction ? q->answer : q->left, q->right};
            if (!OperandsFit(o, s.range, s.zero)) return std::nullopt;
            return q;
        },
        [&] { return DrawDotQuestion(rng, subtraction, range, zero); });
}

int UsableSignRange(int range) { return std::clamp(range, 2, 100); }

SignEquation DrawSignEquation(Random& rng, int range, bool zero) {
    SignEquation e;
    e.sign = rng.Next() % 2 == 0 ? kPlus : kMinus;
    Operands o = DrawOperands(rng, UsableSignRange(range), zero);
    if (e.sign == kPlus) e.left = o.a, e.right = o.b, e.result = o.a + o.b;
    else e.left = o.a + o.b, e.right = o.b, e.result = o.a;
    return e;
}

SignEquation DrawSignEquation(const std::vector<std::string>& missed, Random& rng, int range, bool zero) {
    return MissedOrNew(
        missed,
        [&](const std::string& text) -> std::optional<SignEquation> {
            std::optional<std::vector<int>> n = ReadStatedNumbers(text, "%d ? %d = %d", 3);
            if (!n) return std::nullopt;
            int left = (*n)[0], right = (*n)[1], result = (*n)[2];
            if (MissingSignText(left, right, result) != text) return std::nullopt;
            SignEquation e{left, right, result, kPlus};
            Operands o{left, right};
            // Plus is tried first. For "7 ? 4 = 3" it fails, as 7 + 4 is 11; minus fits, and the
            // operands become 3 and 4 so that their sum 7 is held against the range.
            if (left + right != result) {
                if (left - right != result) return std::nullopt;
                e.sign = kMinus;
                o = {result, right};
            }
            if (!OperandsFit(o, UsableSignRange(range), zero)) return std::nullopt;
            return e;
        },
        [&] { return DrawSignEquation(rng, range, zero); });
}

bool SignFits(const SignEquation& e, Sign chosen) {
    return (chosen == kPlus ? e.left + e.right : e.left - e.right) == e.result;
}

Expression DrawExpression(Random& rng, ExpressionKind kind, int range, bool zero) {
    const std::string dash = "\u2013", dot = "\u00B7";
    int x, y;
    switch (kind) {
        case ExpressionKind::Sums:
        case ExpressionKind::Differences: {
            Operands o = DrawOperands(rng, std::clamp(range, 2, 100), zero);
            x = o.a;
            y = o.b;
            if (kind == ExpressionKind::Sums) return {std::to_string(x) + "+" + std::to_string(y), x + y};
            return {std::to_string(x + y) + dash + std::to_string(y), x};
        }
        case ExpressionKind::Products:
            x = rng.Next() % 11;
            y = rng.Next() % 11;
            return {std::to_string(x) + dot + std::to_string(y), x * y};
        // x is the result and y the divisor, so the division comes out even: x = 3 and y = 4 give
        // "12:4" with the value 3. A drawn divisor of 0 turns into 2.
        case ExpressionKind::Quotients:
            x = rng.Next() % 11;
            y = rng.Next() % 11;
            if (y == 0) y = 2;  // never a division by zero
            return {std::to_string(x * y) + ":" + std::to_string(y), x};
    }
    // Reached only with a kind outside the four; the expression is then empty with the value 0.
    return {};
}

std::array<Expression, 9> DrawExpressions(Random& rng, ExpressionKind kind, int range, bool zero) {
    std::array<Expression, 9> tiles;
    // Each tile is drawn on its own, so values and even whole expressions may repeat.
    for (Expression& e : tiles) e = DrawExpression(rng, kind, range, zero);
    return tiles;
}

int DrawTargetTile(Random& rng) { return rng.Next() % 9; }

// For a value taken from one of the tiles the count is at least 1.
int CountMatches(const std::array<Expression, 9>& tiles, int value) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [value](const Expression& e) { return e.value == value; }));
}

}  // namespace numi
