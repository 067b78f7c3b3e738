#pragma once
#include <SDL_keycode.h>

namespace numi {

// The number a key stands for on an answer pad of numbers up to `highest`: the digits of the main
// keyboard and of the keypad, F1..F9 for 1..9 and F10 for 10. -1 for any other key.
int NumberForKey(SDL_Keycode key, int highest);

// The card of a three-by-three grid a key picks: the letter block Q A Z / W S X / E D C mirrors
// the grid column by column (card k in column k div 3, row k mod 3). -1 for any other key.
int CardForKey(SDL_Keycode key);

}  // namespace numi
