/*
 * Draws the tasks of several counting exercises and does their small sums, without touching the
 * screen. Ranges from the settings are clamped before they serve as divisors or limits. Where a
 * missed task can come back, its logged number is accepted only within the present limits, and
 * otherwise a new task is drawn.
 */
#include "exercises/counting/counting_questions.h"

#include <algorithm>
#include <string>

#include "exercises/mistake_deck.h"

namespace numi {

int UsableCountingRange(int range) { return std::clamp(range, 1, 40); }

int DrawPictureCount(Random& rng, int range, bool zero) {
    int r = UsableCountingRange(range);
    // With zero there is one outcome more: a range of 10 gives 0 to 10, and without zero 1 to 10.
    return zero ? rng.Next() % (r + 1) : rng.Next() % r + 1;
}

int DrawPictureCount(const std::vector<std::string>& missed, Random& rng, int range, bool zero) {
    return MissedOrNew(
        missed, [&](const std::string& text) { return ReadStatedNumber(text, zero ? 0 : 1, UsableCountingRange(range)); },
        [&] { return DrawPictureCount(rng, range, zero); });
}

DotCardsTask DrawDotCards(Random& rng, bool zero) {
    DotCardsTask task;
    // Eleven values with zero, ten without: always more than the nine cards, so the search for an
    // unused one can end.
    auto draw = [&rng, zero] { return zero ? rng.Next() % 11 : rng.Next() % 10 + 1; };
    for (int k = 0; k < 9; ++k) {
        int v = draw();
        while (std::find(task.cards.begin(), task.cards.begin() + k, v) != task.cards.begin() + k) v = draw();
        task.cards[k] = v;
    }
    task.sought = task.cards[rng.Next() % 9];
    return task;
}

DotCardsTask DrawDotCards(const std::vector<std::string>& missed, Random& rng, bool zero) {
    // Drawn even when a missed count returns, because that count still needs eight other cards
    // around it.
    const DotCardsTask drawn = DrawDotCards(rng, zero);
    return MissedOrNew(
        missed,
        [&](const std::string& text) -> std::optional<DotCardsTask> {
            std::optional<int> count = ReadStatedNumber(text, zero ? 0 : 1, 10);
            if (!count) return std::nullopt;
            // Each attempt starts from a fresh copy. If 7 is sought and the missed 9 is on no
            // card, the card with 7 becomes 9.
            DotCardsTask task = drawn;
            // The cards stay nine different counts: the missed one replaces the sought one only
            // when it is on no card yet.
            if (std::find(task.cards.begin(), task.cards.end(), *count) == task.cards.end())
                *std::find(task.cards.begin(), task.cards.end(), task.sought) = *count;
            task.sought = *count;
            return task;
        },
        [&] { return drawn; });
}

MarkRowsTask DrawMarkRows(Random& rng) {
    MarkRowsTask task;
    for (int& n : task.left) n = rng.Next() % 10 + 1;
    for (int& n : task.fromLeftColumn) n = rng.Next() % 10 + 1;
    task.marks = 10;
    for (int r = 0; r < 5; ++r) {
        // The right mark is drawn as a column from the left but kept as counted from the right:
        // column 4 becomes 7.
        task.right[r] = 11 - task.fromLeftColumn[r];
        // A sum of 11 means both marks fall on one cell, as with left 4 and right 7, so the row
        // has one mark fewer. The total stays within 5 to 10.
        if (task.left[r] + task.right[r] == 11) --task.marks;
    }
    return task;
}

bool IsMarked(const MarkRowsTask& task, int row, int column) {
    // Rows and columns count from 1, and both columns are measured from the left.
    return column == task.left[row - 1] || column == task.fromLeftColumn[row - 1];
}

std::string MarkRowText(const MarkRowsTask& task, int row) {
    return std::to_string(task.left[row - 1]) + " ; " + std::to_string(task.right[row - 1]);
}

// Each row is asked about twice, first from the left: steps 0 and 1 belong to row 1, steps 2 and 3
// to row 2.
WhichStep WhichQuestion(int step) { return {step / 2 + 1, step % 2 == 0}; }

int WhichAnswer(int markedColumn, bool fromLeft) { return fromLeft ? markedColumn : 11 - markedColumn; }

}  // namespace numi

namespace numi {

int UsableSnakeRange(int range) { return std::clamp(range, 2, 20); }

// The clamp to at least 2 keeps the divisor above zero; a range of 20 gives steps of 2 to 20.
int DrawSkipStep(Random& rng, int range) { return rng.Next() % (UsableSnakeRange(range) - 1) + 2; }

// Whole division: a step of 3 gives 16 clicks, which make 48. The step must not be 0.
int ClicksInGame(int step) { return 50 / step; }

std::array<int, 4> DrawMazeOrder(Random& rng) {
    std::array<int, 4> order{};
    // Four different numbers from 1 to 6; each search covers just the places already filled, so
    // the initial zeros do not matter.
    for (int j = 0; j < 4; ++j) {
        int v = rng.Next() % 6 + 1;
        while (std::find(order.begin(), order.begin() + j, v) != order.begin() + j) v = rng.Next() % 6 + 1;
        order[j] = v;
    }
    return order;
}

// Rounded down to a full ten before clamping: 37 gives 30, 5 gives 0 and then 10, and 95 gives 40.
int UsableLabyrinthRange(int range) { return std::clamp(range / 10 * 10, 10, 40); }

}  // namespace numi
