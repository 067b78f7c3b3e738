#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/random.h"

namespace numi {

// The screen holds forty pictures: a larger range from the settings file counts up to forty.
int UsableCountingRange(int range);
// How many pictures to count: 0..range with zero allowed, else 1..range.
int DrawPictureCount(Random& rng, int range, bool zero);
// The first count missed before that the range and zero switch still allow, else a new one.
int DrawPictureCount(const std::vector<std::string>& missed, Random& rng, int range, bool zero);

// Find the dots: nine different dot counts on the cards (1..10, or 0..10 with zero) and the
// count to look for, which is on one of them.
struct DotCardsTask {
    std::array<int, 9> cards{};
    int sought = 0;
};
// Each card is drawn again until it differs from the cards already drawn for this task (not from
// the last task's leftovers, which would only shift the last task's cards along by one).
DotCardsTask DrawDotCards(Random& rng, bool zero);
// The cards as drawn, and a count missed before (that the zero switch still allows) to look for: when
// no card shows it, it takes the place of the card that would have been sought.
DotCardsTask DrawDotCards(const std::vector<std::string>& missed, Random& rng, bool zero);

// Mark the pictures: in row r the left number counts from the left, the right number from the
// right, and they may point to the same picture.
struct MarkRowsTask {
    std::array<int, 5> left{};            // 1..10
    std::array<int, 5> fromLeftColumn{};  // where the right number points, counted from the left
    std::array<int, 5> right{};           // 11 - fromLeftColumn
    int marks = 0;                        // pictures to be marked: 5..10
};
MarkRowsTask DrawMarkRows(Random& rng);
// Whether column c of row r (both from 1) is a picture the row's numbers point to.
bool IsMarked(const MarkRowsTask& task, int row, int column);
// "3 ; 8": the row's numbers as the log writes them.
std::string MarkRowText(const MarkRowsTask& task, int row);

// Which picture: the open question of step 0..9 is row step div 2 + 1, asked from the left when
// the step is even; its right answer for the framed column.
struct WhichStep {
    int row;
    bool fromLeft;
};
WhichStep WhichQuestion(int step);
int WhichAnswer(int markedColumn, bool fromLeft);

}  // namespace numi

namespace numi {

// Snake: the step of a game, 2..range (the range brought into 2..20, what the screen's fifty links
// can show), and the number of right clicks a game of that step asks for.
int UsableSnakeRange(int range);
int DrawSkipStep(Random& rng, int range);
int ClicksInGame(int step);

// Labyrinth: four different mazes of 1..6 for a run (each draw compared with this run's mazes
// only), and the top number as a whole number of mazes, 10..40.
std::array<int, 4> DrawMazeOrder(Random& rng);
int UsableLabyrinthRange(int range);

}  // namespace numi
