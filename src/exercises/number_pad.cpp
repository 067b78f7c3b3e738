/*
 * Builds a row of numbered answer buttons and sends clicks and key presses through the same
 * callback. Hiding buttons changes only what is seen, since HandleKey does not look at visibility.
 */
#include "exercises/number_pad.h"

#include "exercises/answer_keys.h"
#include "services/shared_state.h"

namespace numi {

NumberPad::NumberPad(Control* parent, const NumberPadLayout& layout, std::function<void(int)> onPress)
    : first_(layout.first), onPress_(std::move(onPress)) {
    for (int n = layout.first; n <= layout.last; ++n) {
        SpeedButton* b = parent->Add<SpeedButton>("Btn_" + std::to_string(n), layout.place(n));
        b->LoadGlyph(Services().ResourcePath(layout.glyphPrefix + std::to_string(n) + ".numi"));
        b->SetCursor(CursorKind::Hand);
        // The handler keeps this pointer, so the pad must stay at its address for as long as its
        // buttons can be clicked.
        b->OnClick = [this, n] { onPress_(n); };
        buttons_.push_back(b);
    }
}

bool NumberPad::HandleKey(SDL_Keycode key) {
    // The upper limit is the last number on the pad: first_ 0 with 11 buttons gives 10.
    int n = NumberForKey(key, first_ + static_cast<int>(buttons_.size()) - 1);
    if (n < first_) return false;
    onPress_(n);
    return true;
}

void NumberPad::ShowAll() {
    for (SpeedButton* b : buttons_) b->SetVisible(true);
}

void NumberPad::ShowOnly(int number) {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) buttons_[i]->SetVisible(first_ + i == number);
}

}  // namespace numi
