#include "exercises/addsub/dots_signs_questions.h"

#include <algorithm>

#include "exercises/operands.h"

namespace numi {

DotSettings UsableDotSettings(int range, bool zero) {
    range = std::clamp(range, 1, kLargestDotCard);
    return {range, zero || range < 2};
}

DotQuestion DrawDotQuestion(Random& rng, bool subtraction, int range, bool zero) {
    DotSettings s = UsableDotSettings(range, zero);
    Operands o = DrawOperands(rng, s.range, s.zero);
    DotQuestion q;
    q.subtraction = subtraction;
    q.left = subtraction ? o.a + o.b : o.a;
    q.right = o.b;
    q.answer = subtraction ? o.a : o.a + o.b;
    return q;
}

std::string DotTaskText(const DotQuestion& q) {
    return std::to_string(q.left) + (q.subtraction ? " - " : " + ") + std::to_string(q.right) + " = ?";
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
        case ExpressionKind::Quotients:
            x = rng.Next() % 11;
            y = rng.Next() % 11;
            if (y == 0) y = 2;  // never a division by zero
            return {std::to_string(x * y) + ":" + std::to_string(y), x};
    }
    return {};
}

std::array<Expression, 9> DrawExpressions(Random& rng, ExpressionKind kind, int range, bool zero) {
    std::array<Expression, 9> tiles;
    for (Expression& e : tiles) e = DrawExpression(rng, kind, range, zero);
    return tiles;
}

int DrawTargetTile(Random& rng) { return rng.Next() % 9; }

int CountMatches(const std::array<Expression, 9>& tiles, int value) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [value](const Expression& e) { return e.value == value; }));
}

}  // namespace numi
