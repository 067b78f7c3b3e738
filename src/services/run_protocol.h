#pragma once
#include <cstdint>

#include "toolkit/geometry.h"

namespace numi {

class Form;

// How an exercise names itself to GiveFeedback.
enum GameId : uint8_t {
    kGameCountPictures = 3,
    kGameFindDots = 6,
    kGameMissingPlusMinus = 7,
    kGameSnake = 8,
    kGameFindOperation = 9,
    kGameComparePictures = 10,
    kGameAddSubtractDots = 11,
    kGameMultiplicationDrill = 12,
    kGameMultiplyDivide = 13,
    kGameMarkPictures = 14,
    kGameWhichPicture = 15,
    kGameAddSubtractNumbers = 16,
    kGameCompareNumbers = 17,
    kGameMissingTimesDivided = 19,
};

constexpr int kCreatureY = 547;
constexpr int kCreatureStart = -87;
constexpr Color kRemarkRight = colors::Lime;

// The colour of a game's wrong remarks.
Color WrongRemarkColour(uint8_t gameId);

// The generator's state becomes a well-mixed value of the time and of how many seeds came before.
void SeedRandom();
uint32_t MixedSeed(int64_t unixSeconds, int64_t nowMs, uint32_t call);
// A praise (correct = 1) or a correction, never the one used last, spoken from the voice pack
// and written in the exercise's remark label.
void GiveFeedback(uint8_t correct, uint8_t gameId);
// Walks the creature 3 x (s + 1) pixels along the bottom of the form, s = (887 div count) div 3,
// so that count calls cross the screen. A new exercise (CreatureX at -87) picks a creature and
// its summary background first. A count of 0 only draws.
void AdvanceCreature(int count, Form& form);
void WaitMs(int ms);
// Returns when the voice clip has ended, handling input meanwhile.
void WaitVoiceEnd(int intervalMs);

}  // namespace numi
