/*
 * Draws, judges and writes the comparisons of both compare screens and says where each picture
 * lies in a field. A new question draws its two sides independently and derives the sign from
 * them, so the sign cannot disagree with the numbers. A missed question is rebuilt from its logged
 * text and checked against the present settings. The placing functions map picture numbers from 1
 * to 100 to cells counted from 0.
 */
#include "exercises/compare/compare_questions.h"

#include <algorithm>
#include <array>

#include "exercises/mistake_deck.h"

namespace numi {
namespace {

// Both ends are included: 0 and 10 give a remainder of 11, so 0 to 10. b must not be below a, or
// the divisor could become zero.
int Between(Random& rng, int a, int b) { return rng.Next() % (b - a + 1) + a; }

using FieldTable = std::array<std::array<int, 10>, 10>;  // [row][column] = picture number

// Each number from 1 to 100 has to stand here exactly once; a repeated one would leave another
// picture without a cell of its own.
const FieldTable kLeftScatter{{
    {33, 47, 23, 44, 42, 56, 58, 90, 66, 55},
    {70, 28, 36, 31, 9, 35, 16, 89, 19, 40},
    {76, 15, 24, 17, 1, 72, 5, 59, 79, 84},
    {91, 20, 39, 18, 21, 32, 2, 62, 88, 54},
    {92, 53, 83, 38, 50, 51, 43, 61, 67, 25},
    {63, 46, 69, 48, 34, 68, 97, 71, 65, 78},
    {74, 22, 12, 7, 86, 98, 29, 80, 73, 60},
    {75, 6, 11, 27, 13, 82, 3, 94, 99, 41},
    {45, 14, 4, 10, 30, 49, 8, 95, 93, 26},
    {85, 81, 77, 52, 57, 96, 100, 87, 37, 64},
}};

const FieldTable kRightScatter{{
    {15, 60, 26, 39, 70, 35, 29, 18, 89, 34},
    {5, 1, 14, 84, 76, 31, 16, 79, 58, 72},
    {57, 41, 46, 54, 32, 22, 43, 66, 90, 55},
    {2, 20, 19, 53, 91, 38, 17, 88, 62, 30},
    {100, 56, 81, 64, 85, 77, 51, 36, 87, 96},
    {3, 12, 6, 40, 75, 10, 25, 99, 94, 82},
    {42, 49, 52, 23, 92, 83, 37, 67, 61, 50},
    {97, 33, 45, 78, 63, 69, 47, 65, 71, 68},
    {8, 28, 13, 24, 44, 4, 9, 93, 95, 48},
    {27, 86, 21, 59, 74, 11, 7, 73, 80, 98},
}};

// The tables give the picture of each cell; the screens ask for the cell of each picture.
std::array<FieldCell, kFieldCells + 1> CellsOf(const FieldTable& table) {
    // One entry more than there are cells, because pictures count from 1 and entry 0 goes unused.
    // On the left, picture 1 stands in row 2, column 4.
    std::array<FieldCell, kFieldCells + 1> cells{};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) cells[table[r][c]] = {r, c};
    return cells;
}

}  // namespace

CompareSign SignOf(int left, int right) {
    if (left == right) return kEqual;
    return left < right ? kLess : kGreater;
}

std::string CompareSignText(CompareSign sign) {
    switch (sign) {
    case kEqual: return "=";
    case kLess: return "<";
    case kGreater: return ">";
    }
    return "?";
}

int UsableCompareLimit(int limit) { return std::clamp(limit, 1, kFieldCells); }

Comparison DrawComparison(Random& rng, int leftLimit, int rightLimit, bool zero) {
    int lowest = zero ? 0 : 1;
    Comparison c;
    // The limit is at least 1 after clamping, so the range is never empty, even without zero.
    c.left = Between(rng, lowest, UsableCompareLimit(leftLimit));
    c.right = Between(rng, lowest, UsableCompareLimit(rightLimit));
    c.sign = SignOf(c.left, c.right);
    return c;
}

Comparison DrawComparison(const std::vector<std::string>& missed, Random& rng, int leftLimit, int rightLimit, bool zero) {
    return MissedOrNew(
        missed,
        [&](const std::string& text) -> std::optional<Comparison> {
            std::optional<std::vector<int>> n = ReadStatedNumbers(text, "%d ? %d", 2);
            int lowest = zero ? 0 : 1;
            if (!n) return std::nullopt;
            Comparison c{(*n)[0], (*n)[1], SignOf((*n)[0], (*n)[1])};
            // Writing the numbers back must give the very same text, so 07 ? 12 is refused; so is
            // a side that the limits or the zero switch now exclude.
            if (ComparisonText(c) != text || c.left < lowest || c.right < lowest || c.left > UsableCompareLimit(leftLimit) ||
                c.right > UsableCompareLimit(rightLimit))
                return std::nullopt;
            return c;
        },
        [&] { return DrawComparison(rng, leftLimit, rightLimit, zero); });
}

std::string ComparisonText(const Comparison& c) { return std::to_string(c.left) + " ? " + std::to_string(c.right); }

FieldCell ScatterCell(bool rightField, int k) {
    // The tables are inverted once, on the first call, and kept for later ones.
    static const auto left = CellsOf(kLeftScatter), right = CellsOf(kRightScatter);
    return (rightField ? right : left).at(k);
}

FieldCell RowsOfTenCell(int k) {
    // Rows 5, 6, 4, 7, 3, 8, 2, 9, 1, 10 counted from 1 at the top.
    static const int kRowOfTen[10] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
    // Picture 23 falls in the third group of ten and gets row 3, column 2. k must be 1 to 100,
    // since the row table is read without a check.
    return {kRowOfTen[(k - 1) / 10], (k - 1) % 10};
}

}  // namespace numi
