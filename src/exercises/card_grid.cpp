/*
 * Builds nine clickable cards and one frame under a parent control and reports the picked card
 * through a single callback. Clicks, pointer moves and letter keys all end in the same card
 * numbers 0 to 8. The grid does not change a card after a pick; its owner decides whether to take
 * it away or disable it.
 */
#include "exercises/card_grid.h"

#include "exercises/answer_keys.h"

namespace numi {

CardGrid::CardGrid(Control* parent, const CardGridLayout& layout, std::function<void(int card)> onPick)
    : layout_(layout), onPick_(std::move(onPick)) {
    // The frame is a ring around a card and lies under the cards, so a click inside it reaches
    // the card.
    Image_obramowanie = parent->Add<Image>(layout.frameName, Rect{0, 0, layout.card.w + 18, layout.card.h + 17});
    Image_obramowanie->SetAutoSize(true);
    Image_obramowanie->SetTransparent(true);
    if (!layout.framePicture.empty()) Image_obramowanie->LoadPicture(layout.framePicture);
    Image_obramowanie->SetVisible(false);
    for (int k = 0; k < 9; ++k) {
        // Cards run down the columns: card 5 takes columns[1] and rows[2].
        Rect r{layout.columns[k / 3], layout.rows[k % 3], layout.card.w, layout.card.h};
        Image* card = parent->Add<Image>(layout.prefix + std::to_string(k), r);
        card->SetAutoSize(true);
        card->SetCursor(CursorKind::Hand);
        // The handlers keep this grid's address, so it must stay in place while its cards can be
        // clicked.
        card->OnClick = [this, k] {
            if (cards_[k]->Enabled()) onPick_(k);
        };
        card->OnMouseMove = [this, k](int, int) { Hover(k); };
        cards_[k] = card;
    }
}

void CardGrid::SetCard(int k, const Picture& picture) { cards_.at(k)->SetPicture(picture); }

void CardGrid::ShowAll() {
    for (Image* card : cards_) {
        card->SetVisible(true);
        card->SetEnabled(true);
    }
    HideFrame();
}

void CardGrid::Take(int k) {
    cards_.at(k)->SetVisible(false);
    HideFrame();
}

void CardGrid::Disable(int k) { cards_.at(k)->SetEnabled(false); }

void CardGrid::HideFrame() {
    if (Image_obramowanie->Visible()) Image_obramowanie->SetVisible(false);
}

void CardGrid::Hover(int k) {
    const Rect& r = cards_[k]->Bounds();
    Image_obramowanie->SetBounds({r.x - layout_.frameOffset, r.y - layout_.frameOffset, Image_obramowanie->Width(),
                                  Image_obramowanie->Height()});
    Image_obramowanie->SetVisible(true);
}

bool CardGrid::HandleKey(SDL_Keycode key) {
    int k = CardForKey(key);
    if (k < 0) return false;
    // No check for a hidden or disabled card here, unlike the click: the callback must cope with a
    // card already used.
    onPick_(k);
    return true;
}

}  // namespace numi
