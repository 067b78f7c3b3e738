#pragma once
#include <functional>
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "toolkit/controls.h"

namespace numi {

// One sign of a choice: its button, picture (res/<glyph>) and the keys that choose it.
struct SignButton {
    std::string name;  // Btn_plus, Btn_minus, ...
    Rect bounds;
    std::string glyph;
    std::vector<SDL_Keycode> keys;
};

// The sign (1-based, in the order given) a key chooses, or 0.
int SignForKey(const std::vector<SignButton>& signs, SDL_Keycode key);

// The chosen sign stays in sight this long, in its place, before the screen judges it.
constexpr int kChosenSignShownMs = 1000;

// Two or three glyph buttons that each choose a sign: plus/minus, times/divided,
// greater/equal/less. The screen judges the choice; this only turns presses into sign numbers.
class SignChoice {
public:
    SignChoice(Control* parent, std::vector<SignButton> signs, std::function<void(int sign)> onChoose);
    SpeedButton* Button(int sign) const { return buttons_.at(sign - 1); }
    // True when the key chooses one of the signs (and it was chosen).
    bool HandleKey(SDL_Keycode key);

private:
    std::vector<SignButton> signs_;
    std::vector<SpeedButton*> buttons_;
    std::function<void(int)> onChoose_;
};

}  // namespace numi
