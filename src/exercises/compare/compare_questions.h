#pragma once
#include <string>
#include <vector>

#include "platform/random.h"

namespace numi {

// The sign that makes "left ? right" true, coded as the exercises log and judge it.
enum CompareSign : int { kEqual = 0, kLess = 1, kGreater = 2 };

CompareSign SignOf(int left, int right);
// "=", "<" or ">".
std::string CompareSignText(CompareSign sign);

// A field shows at most a hundred pictures: the largest count of a side, read from the settings,
// is held in 1..100 so that every question can be drawn and shown.
constexpr int kFieldCells = 100;
int UsableCompareLimit(int limit);

struct Comparison {
    int left = 1, right = 1;
    CompareSign sign = kEqual;
};

// The left count, then the right one, each from 0 (with zero) or 1 up to its usable limit.
Comparison DrawComparison(Random& rng, int leftLimit, int rightLimit, bool zero);
// The first comparison missed before that the limits and zero switch still allow, else a new one.
Comparison DrawComparison(const std::vector<std::string>& missed, Random& rng, int leftLimit, int rightLimit, bool zero);
// "7 ? 12", as the log writes the task.
std::string ComparisonText(const Comparison& c);

// A cell of a ten-by-ten field, 0-based.
struct FieldCell {
    int row = 0, column = 0;
};

// Where picture k (1..100) lies in the left or right field of the compare-pictures screen: a fixed
// scatter, different on each side, so that a child counts rather than compares row lengths.
FieldCell ScatterCell(bool rightField, int k);
// Where picture k (1..100) lies in rows of ten: the middle row first, then alternately the rows
// below and above it, each filled left to right.
FieldCell RowsOfTenCell(int k);

}  // namespace numi
