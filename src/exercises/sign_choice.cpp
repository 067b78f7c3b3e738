/*
 * Turns button clicks and key presses into sign numbers for one callback. Signs count from 1,
 * which leaves 0 free to mean that no sign has the key; when two signs share a key, the earlier
 * one wins.
 */
#include "exercises/sign_choice.h"

#include <algorithm>

#include "services/shared_state.h"

namespace numi {

int SignForKey(const std::vector<SignButton>& signs, SDL_Keycode key) {
    for (size_t i = 0; i < signs.size(); ++i)
        if (std::find(signs[i].keys.begin(), signs[i].keys.end(), key) != signs[i].keys.end()) return static_cast<int>(i) + 1;
    return 0;
}

SignChoice::SignChoice(Control* parent, std::vector<SignButton> signs, std::function<void(int sign)> onChoose)
    : signs_(std::move(signs)), onChoose_(std::move(onChoose)) {
    // Reads the member, because the parameter has been moved from.
    for (size_t i = 0; i < signs_.size(); ++i) {
        SpeedButton* b = parent->Add<SpeedButton>(signs_[i].name, signs_[i].bounds);
        b->LoadGlyph(Services().ResourcePath(signs_[i].glyph));
        b->SetCursor(CursorKind::Hand);
        int sign = static_cast<int>(i) + 1;
        // Holds this, so the object must stay in place as long as its buttons can be clicked.
        b->OnClick = [this, sign] { onChoose_(sign); };
        buttons_.push_back(b);
    }
}

bool SignChoice::HandleKey(SDL_Keycode key) {
    int sign = SignForKey(signs_, key);
    if (sign == 0) return false;
    onChoose_(sign);
    return true;
}

}  // namespace numi
