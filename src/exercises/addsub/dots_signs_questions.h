#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"

namespace numi {

// --- sums and differences of dot cards

// The dot cards go up to ten dots.
constexpr int kLargestDotCard = 10;

struct DotQuestion {
    bool subtraction = false;
    int left = 0, right = 0;  // the numbers on the first and second card
    int answer = 0;
};

// The range and zero switch a dot question is drawn with, made drawable: the range is held in
// 1..10, and a range of 1 always allows zero (without it no question fits).
struct DotSettings {
    int range;
    bool zero;
};
DotSettings UsableDotSettings(int range, bool zero);

// a + b, or (a + b) - b = a, with a + b at most the range; without zero every number is at least 1.
DotQuestion DrawDotQuestion(Random& rng, bool subtraction, int range, bool zero);
// As the log writes it: "3 + 4 = ?" or "7 - 4 = ?" (a plain hyphen).
std::string DotTaskText(const DotQuestion& q);
// The question DotTaskText wrote, when it is one.
std::optional<DotQuestion> ParseDotTaskText(const std::string& text);
// The first question missed before that is of this kind and fits the range and zero switch now
// set, else a new one.
DotQuestion DrawDotQuestion(const std::vector<std::string>& missed, Random& rng, bool subtraction, int range, bool zero);

// --- the missing sign of an equation

enum Sign : int { kPlus = 1, kMinus = 2 };

struct SignEquation {
    int left = 0, right = 0, result = 0;
    Sign sign = kPlus;  // the sign the equation was made with
};

// Ranges of the missing sign run 2..100.
int UsableSignRange(int range);
// The sign (one random integer: even plus, odd minus), then a and b with a + b at most the range.
// Plus: a ? b = a + b; minus: a + b ? b = a.
SignEquation DrawSignEquation(Random& rng, int range, bool zero);
// The first equation missed before that the range and zero switch still allow, else a new one.
// One that both signs make true (b = 0) comes back as a sum.
SignEquation DrawSignEquation(const std::vector<std::string>& missed, Random& rng, int range, bool zero);
// Whether the chosen sign makes the equation true: with 0 on the right both signs do.
bool SignFits(const SignEquation& e, Sign chosen);

// --- nine expressions and the value to find among them

enum class ExpressionKind { Sums = 1, Differences = 2, Products = 3, Quotients = 4 };

struct Expression {
    std::string text;  // as on the tile, without blanks: "3+4", "7–4", "3·4", "12:4"
    int value = 0;
};

// Sums and differences follow a range (held in 2..100) and a zero switch; products and
// quotients use the numbers 0..10 and neither.
Expression DrawExpression(Random& rng, ExpressionKind kind, int range, bool zero);
std::array<Expression, 9> DrawExpressions(Random& rng, ExpressionKind kind, int range, bool zero);
// The tile (0-based) whose value is to be found.
int DrawTargetTile(Random& rng);
int CountMatches(const std::array<Expression, 9>& tiles, int value);

}  // namespace numi
