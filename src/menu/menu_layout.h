#pragma once
// Where the menu's picture buttons stand, in design pixels, and the plates under them. The menu
// places its buttons from here and the picture generator draws the plates and the path between
// them on the background, so that a button never stands beside its plate.
#include "toolkit/geometry.h"

namespace numi::menu_layout {

constexpr int kButtonSize = 46;

// The picture buttons by their number (their voice clip and text mnu1 .. mnu10): the five
// categories down the left on a path that ends at the exit, help, about, settings and print on
// the right. The exit stands higher than the old menu had it: there its plate ran off the
// bottom of the screen.
constexpr Point kButtons[] = {{125, 161}, {98, 229}, {71, 296}, {49, 366}, {42, 441},
                              {63, 538},  {746, 403}, {746, 467}, {746, 340}, {746, 531}};
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];
constexpr Point ButtonAt(int number) { return kButtons[number - 1]; }

// The left path, from the top, and the column on the right.
constexpr int kPath[] = {1, 2, 3, 4, 5, 6};
constexpr int kColumn[] = {9, 7, 8, 10};
// The light column behind the right-hand buttons.
constexpr Rect kColumnBack{736, 325, 62, 268};

// A white disc round the button's middle with its shadow a little lower.
constexpr int kPlateRadius = 29;
constexpr int kShadowRadius = 30;
constexpr int kShadowDrop = 3;
// The plate and its shadow together.
constexpr Rect PlateBounds(Point button) {
    int cx = button.x + kButtonSize / 2, cy = button.y + kButtonSize / 2;
    int top = cy - kPlateRadius, bottom = cy + kShadowDrop + kShadowRadius;
    return {cx - kShadowRadius, top, 2 * kShadowRadius, bottom - top};
}

// The band under the title where the pointed button's name is written: shown only with a name.
constexpr Rect kCaptionBand{2, 83, 151, 23};
constexpr int kCaptionBandRadius = 10;

}  // namespace numi::menu_layout
