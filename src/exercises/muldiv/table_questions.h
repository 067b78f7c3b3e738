#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "services/launch.h"

namespace numi {

// --- a written task of the multiplication and division tables

enum class TableMode { Multiplication = 1, Division = 2, Mixed = 3 };

// What the launcher asked; a screen opened without one (or for another operation) mixes both kinds.
TableMode TableModeOf(const Launch& launch);

struct TableTask {
    bool division = false;
    int first = 1;   // A of A · B, or the quotient Q of N : D
    int second = 0;  // B of A · B, or the divisor D
    int expected = 0;

    int Dividend() const { return first * second; }
};

// A · B: A the table factor when it is 1..10, else drawn 1..10; B drawn 0..10.
TableTask DrawMultiplication(Random& rng, int tableFactor);
// Q · D : D = Q: D the table divisor when it is 1..10, else drawn 1..10 (never 0); Q drawn 0..10.
TableTask DrawDivision(Random& rng, int tableDivisor);
// By the mode; mixed draws which kind first (even: multiplication, odd: division), then with any
// factor or divisor.
TableTask DrawTableTask(Random& rng, TableMode mode, int tableFactor, int tableDivisor);

// The first of `first` (tasks a child missed, as TableTaskText wrote them) that the mode, the
// table factor and the divisor allow; else a new one drawn as above, the generator used exactly
// as there.
TableTask DrawTableTask(const std::vector<std::string>& first, Random& rng, TableMode mode, int tableFactor, int tableDivisor);
// "3 · 4 =" or "24 : 6 =", as the task stands on screen.
std::string TableTaskText(const TableTask& t);
// A task from its text, or none.
std::optional<TableTask> ParseTableTaskText(const std::string& text);
// The repeated sum written beside the answer: "= 4+4+4" for 3 · 4, " 24=6+6+6+6" for 24 : 6,
// " 0=0+0+0" for 0 : 3.
std::string TableSumHint(const TableTask& t);

// --- an equation whose times or divided sign is missing

enum TimesDivided : int { kTimes = 1, kDivided = 2 };

struct TimesDividedEquation {
    int left = 0, right = 1, result = 0;
    TimesDivided sign = kTimes;  // the sign the equation was made with
};

// A base 0..10, another number 1..10 and the sign, drawn in this order. Times: base ? other =
// base · other; divided: base · other ? other = base.
TimesDividedEquation DrawTimesDivided(Random& rng);
// The first equation missed before, else a new one. One that both signs make true comes back as a
// product.
TimesDividedEquation DrawTimesDivided(const std::vector<std::string>& missed, Random& rng);
// Whether the chosen sign makes the equation true: with 1 on the right, or 0 on the left, both do.
bool TimesDividedFits(const TimesDividedEquation& e, TimesDivided chosen);

}  // namespace numi
