/*
 * Draws, writes, reads back and checks questions of the multiplication and division tables.
 * Written tasks and missing-sign equations each have a random draw and a second draw that first
 * tries the questions missed before. Those come back as text, so each reader has to match its
 * writer: ParseTableTaskText goes with TableTaskText, and the missing-sign draw with
 * MissingSignText. Divisions are built backwards from quotient and divisor, which keeps them free
 * of remainders.
 */
#include "exercises/muldiv/table_questions.h"

#include <cstdio>

#include "exercises/mistake_deck.h"
#include "exercises/operands.h"

namespace numi {
namespace {

// A random integer in a..b.
int Between(Random& rng, int a, int b) { return rng.Next() % (b - a + 1) + a; }

bool OneToTen(int n) { return n >= 1 && n <= 10; }

}  // namespace

// The mixed flag is tested first, so it wins over whatever operation is set.
TableMode TableModeOf(const Launch& launch) {
    if (launch.mixed) return TableMode::Mixed;
    if (launch.operation == Operation::Multiplication) return TableMode::Multiplication;
    if (launch.operation == Operation::Division) return TableMode::Division;
    return TableMode::Mixed;
}

TableTask DrawMultiplication(Random& rng, int tableFactor) {
    TableTask t;
    t.first = OneToTen(tableFactor) ? tableFactor : Between(rng, 1, 10);
    t.second = Between(rng, 0, 10);
    t.expected = t.first * t.second;
    return t;
}

// The quotient is what gets drawn; the dividend follows from it. With first 4 and second 6 the
// task reads "24 : 6 =" and expects 4.
TableTask DrawDivision(Random& rng, int tableDivisor) {
    TableTask t;
    t.division = true;
    t.second = OneToTen(tableDivisor) ? tableDivisor : Between(rng, 1, 10);
    t.first = Between(rng, 0, 10);
    t.expected = t.first;
    return t;
}

TableTask DrawTableTask(Random& rng, TableMode mode, int tableFactor, int tableDivisor) {
    switch (mode) {
    case TableMode::Multiplication: return DrawMultiplication(rng, tableFactor);
    case TableMode::Division: return DrawDivision(rng, tableDivisor);
    case TableMode::Mixed: break;
    }
    // Passing 0, which is outside 1..10, makes both draws pick their own factor or divisor.
    return Between(rng, 0, 1) == 0 ? DrawMultiplication(rng, 0) : DrawDivision(rng, 0);
}

TableTask DrawTableTask(const std::vector<std::string>& first, Random& rng, TableMode mode, int tableFactor, int tableDivisor) {
    auto fixed = [](int n) { return n >= 1 && n <= 10; };
    for (const std::string& text : first) {
        std::optional<TableTask> t = ParseTableTaskText(text);
        if (!t) continue;
        // A division is skipped in multiplication mode and a multiplication in division mode;
        // mixed mode lets both through.
        if (t->division ? mode == TableMode::Multiplication : mode == TableMode::Division) continue;
        if (t->division) {
            // For a division, first is the quotient and not the dividend, so 60 : 6 passes with 10
            // while 66 : 6 is skipped with 11. Negative values were already refused by the parser.
            if (t->second < 1 || t->second > 10 || t->first > 10 || (fixed(tableDivisor) && t->second != tableDivisor)) continue;
        } else {
            if (t->first < 1 || t->first > 10 || t->second > 10 || (fixed(tableFactor) && t->first != tableFactor)) continue;
        }
        return *t;
    }
    return DrawTableTask(rng, mode, tableFactor, tableDivisor);
}

std::optional<TableTask> ParseTableTaskText(const std::string& text) {
    int x = 0, y = 0, used = 0;
    TableTask t;
    // %n does not count towards the result of sscanf, so 2 alone would also accept a text without
    // "=". used stays 0 unless the whole pattern matched, and it then marks where the rest of the
    // text begins.
    if (std::sscanf(text.c_str(), "%d \u00B7 %d =%n", &x, &y, &used) == 2 && used > 0) {
        t.first = x, t.second = y, t.expected = x * y;
    } else if (std::sscanf(text.c_str(), "%d : %d =%n", &x, &y, &used) == 2 && used > 0 && y > 0 && x % y == 0) {
        // y > 0 has to be tested before x % y, which is undefined for 0. "24 : 6 =" is stored as
        // quotient 4 and divisor 6, so Dividend() gives 24 again.
        t.division = true, t.first = x / y, t.second = y, t.expected = x / y;
    } else {
        return std::nullopt;
    }
    std::string rest = text.substr(static_cast<size_t>(used));
    // After the "=" the text may end or carry a single "?"; anything else is refused.
    if ((rest != "" && rest != "?") || x < 0 || y < 0) return std::nullopt;
    return t;
}

std::string TableTaskText(const TableTask& t) {
    std::string left = std::to_string(t.division ? t.Dividend() : t.first);
    return left + (t.division ? " : " : " \u00B7 ") + std::to_string(t.second) + " =";
}

// The quotient sets how many times the divisor is written: 35 : 7 has quotient 5 and gives "
// 35=7+7+7+7+7". For a quotient of 0 the roles swap, with the divisor as the count and 0 as the
// term, so the sum still equals the dividend.
std::string TableSumHint(const TableTask& t) {
    // A sum needs at least one term: 0 : D is written as D zeros.
    int terms = t.division ? (t.first == 0 ? t.second : t.first) : t.first;
    std::string term = std::to_string(t.division ? (t.first == 0 ? 0 : t.second) : t.second);
    std::string sum;
    for (int i = 0; i < terms; ++i) sum += (i ? "+" : "") + term;
    return t.division ? " " + std::to_string(t.Dividend()) + "=" + sum : "= " + sum;
}

// With base 6 and other 3 the equation is 6 ? 3 = 18 or 18 ? 3 = 6. The right-hand number is at
// least 1, so the division is always defined.
TimesDividedEquation DrawTimesDivided(Random& rng) {
    int base = Between(rng, 0, 10), other = Between(rng, 1, 10);
    TimesDividedEquation e;
    e.sign = Between(rng, 1, 2) == 1 ? kTimes : kDivided;
    if (e.sign == kTimes) e = {base, other, base * other, kTimes};
    else e = {base * other, other, base, kDivided};
    return e;
}

TimesDividedEquation DrawTimesDivided(const std::vector<std::string>& missed, Random& rng) {
    return MissedOrNew(
        missed,
        [](const std::string& text) -> std::optional<TimesDividedEquation> {
            std::optional<std::vector<int>> n = ReadStatedNumbers(text, "%d ? %d = %d", 3);
            if (!n) return std::nullopt;
            int left = (*n)[0], other = (*n)[1], result = (*n)[2];
            // Comparing with the rebuilt text refuses any spelling that MissingSignText would not
            // write, such as extra spaces or trailing characters.
            if (MissingSignText(left, other, result) != text || !OneToTen(other)) return std::nullopt;
            // The base is 0..10 either way: the left of a product, the result of a quotient.
            if (left <= 10 && left * other == result) return TimesDividedEquation{left, other, result, kTimes};
            // Multiplying back tests the quotient without dividing: 18 ? 3 = 6 fails as a product,
            // then passes here since 6 * 3 is 18.
            if (result <= 10 && result * other == left) return TimesDividedEquation{left, other, result, kDivided};
            return std::nullopt;
        },
        [&] { return DrawTimesDivided(rng); });
}

bool TimesDividedFits(const TimesDividedEquation& e, TimesDivided chosen) {
    if (chosen == kTimes) return e.left * e.right == e.result;
    // The zero test must come first to protect the % and the /. The remainder test matters because
    // integer division alone would accept 7 ? 2 = 3.
    return e.right != 0 && e.left % e.right == 0 && e.left / e.right == e.result;
}

}  // namespace numi
