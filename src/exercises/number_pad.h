#pragma once
#include <functional>
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "toolkit/controls.h"

namespace numi {

// Where a pad puts its buttons and which pictures they show.
struct NumberPadLayout {
    int first = 0, last = 10;
    std::function<Rect(int number)> place;
    std::string glyphPrefix = "liczba";  // res/<prefix><n>.numi
};

// Answer buttons Btn_<first> .. Btn_<last> that answer with one press, and the keys that press
// them. A key reaches its number even when its button is hidden.
class NumberPad {
public:
    NumberPad(Control* parent, const NumberPadLayout& layout, std::function<void(int)> onPress);
    SpeedButton* operator[](int number) const { return buttons_.at(number - first_); }
    // True when the key is one of the pad's numbers (and it was pressed).
    bool HandleKey(SDL_Keycode key);
    void ShowAll();
    // Only the given number's button is left on screen.
    void ShowOnly(int number);

private:
    int first_;
    std::vector<SpeedButton*> buttons_;
    std::function<void(int)> onPress_;
};

}  // namespace numi
