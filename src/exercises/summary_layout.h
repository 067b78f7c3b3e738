#pragma once
// Where the end of every exercise shows what it shows, in design pixels: the count of right
// answers, the stars, the creature and the two big buttons above the band of words at the bottom.
// The summary form places its controls from here and the picture generator leaves the creature's
// place free in every summary scene, with a shadow for it to stand on.
#include "toolkit/geometry.h"

namespace numi::summary {

// "7 of 10 right", large, across the top.
constexpr Rect kCount{40, 24, 720, 66};
constexpr int kCountPx = 50;

// Three stars in a row under it.
constexpr int kStars = 3;
constexpr int kStarSize = 84;
constexpr int kStarGap = 26;
constexpr int kStarsTop = 96;
constexpr int kStarsLeft = 400 - (kStars * kStarSize + (kStars - 1) * kStarGap) / 2;

// The creature is fitted into this box, kept in its shape and standing on its bottom edge. An
// icon holds frames up to 256 pixels across: 140 design pixels stay within that on a 1920 x 1080
// screen (1.8 times the design), so the creature is never enlarged from a smaller frame.
constexpr Rect kCreature{330, 196, 140, 130};

// "again" and "menu", big enough for a small hand, side by side.
constexpr Rect kAgain{150, 352, 240, 100};
constexpr Rect kMenu{410, 352, 240, 100};
constexpr int kButtonPx = 30;
constexpr int kButtonGlyph = 56;

// The dark band of the words the summary has always had.
constexpr int kBandTop = 545;

}  // namespace numi::summary
