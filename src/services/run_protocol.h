#pragma once
#include <cstdint>

#include "toolkit/geometry.h"
#include "toolkit/picture.h"

namespace numi {

class Form;
class Label;

constexpr int kCreatureY = 547;
constexpr int kCreatureStart = -87;
constexpr Color kRemarkRight = colors::Lime;
// A step of the creature's walk every 10 ms. A screen shows a frame at most every 16 ms, so the
// steps are taken two at a time, 20 ms apart (the first alone): every frame shows the creature 6
// pixels on, where steps taken one at a time showed it 3 and 6 pixels on by turns, and each pair
// costs one wake-up and one drawing instead of two.
constexpr int kCreatureStepMs = 10;
constexpr int kCreatureStepsTogether = 2;

// The generator's state becomes a well-mixed value of the time and of how many seeds came before.
void SeedRandom();
uint32_t MixedSeed(int64_t unixSeconds, int64_t nowMs, uint32_t call);
// A praise (correct = 1) or a correction, never the one used last, spoken from the voice pack
// and written in the exercise's remark label (when it has one) in the colour of its kind.
void GiveFeedback(uint8_t correct, Label* remark, Color wrongColour);

// The creature of a run and how many steps one right answer moves it. A new exercise (CreatureX
// at -87) picks a creature and its summary background first. Each step is 3 pixels, and
// (887 div count) div 3 + 1 steps make count walks cross the screen; a count of 0 makes none.
struct CreatureWalk {
    Picture creature;
    int steps = 0;
};
CreatureWalk BeginCreatureWalk(int count);
// Steps of 3 pixels to the right, drawn on the form's canvas.
void StepCreature(Form& form, const Picture& creature, int steps = 1);
void DrawCreatureInPlace(Form& form, const Picture& creature);
// A whole walk at once, at the pace of an exercise's (a count of 0 only draws), for the tests of
// the walk itself.
void AdvanceCreature(int count, Form& form);

}  // namespace numi
