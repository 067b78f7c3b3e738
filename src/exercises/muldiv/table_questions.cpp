#include "exercises/muldiv/table_questions.h"

namespace numi {
namespace {

// A random integer in a..b.
int Between(Random& rng, int a, int b) { return rng.Next() % (b - a + 1) + a; }

bool OneToTen(int n) { return n >= 1 && n <= 10; }

}  // namespace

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
    return Between(rng, 0, 1) == 0 ? DrawMultiplication(rng, 0) : DrawDivision(rng, 0);
}

std::string TableTaskText(const TableTask& t) {
    std::string left = std::to_string(t.division ? t.Dividend() : t.first);
    return left + (t.division ? " : " : " \u00B7 ") + std::to_string(t.second) + " =";
}

std::string TableSumHint(const TableTask& t) {
    // A sum needs at least one term: 0 : D is written as D zeros.
    int terms = t.division ? (t.first == 0 ? t.second : t.first) : t.first;
    std::string term = std::to_string(t.division ? (t.first == 0 ? 0 : t.second) : t.second);
    std::string sum;
    for (int i = 0; i < terms; ++i) sum += (i ? "+" : "") + term;
    return t.division ? " " + std::to_string(t.Dividend()) + "=" + sum : "= " + sum;
}

TimesDividedEquation DrawTimesDivided(Random& rng) {
    int base = Between(rng, 0, 10), other = Between(rng, 1, 10);
    TimesDividedEquation e;
    e.sign = Between(rng, 1, 2) == 1 ? kTimes : kDivided;
    if (e.sign == kTimes) e = {base, other, base * other, kTimes};
    else e = {base * other, other, base, kDivided};
    return e;
}

bool TimesDividedFits(const TimesDividedEquation& e, TimesDivided chosen) {
    if (chosen == kTimes) return e.left * e.right == e.result;
    return e.right != 0 && e.left % e.right == 0 && e.left / e.right == e.result;
}

}  // namespace numi
