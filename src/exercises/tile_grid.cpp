/*
 * Lays out nine tiles and reports picks to onPick_ by index from 0. A pick does not close its tile
 * here: the owner does that with Disable or Judge, and Open resets the whole grid. Picked looks at
 * the button, while states_ holds the verdict.
 */
#include "exercises/tile_grid.h"

#include "exercises/answer_keys.h"

namespace numi {

TileGrid::TileGrid(Control* parent, const TileGridLayout& layout, std::function<void(int tile)> onPick)
    : layout_(layout), onPick_(std::move(onPick)) {
    for (int k = 0; k < 9; ++k) {
        // Numbering runs down the columns: k = 5 lies in column 1, row 2, and its panel's name
        // ends in 6.
        Rect r{layout.columns[k / 3], layout.rows[k % 3], layout.tile.w, layout.tile.h};
        Panel* panel = parent->Add<Panel>(layout.panelPrefix + std::to_string(k + 1), r);
        panel->SetBevel(Panel::BevelKind::None);
        panel->SetColor(layout.open);
        SpeedButton* button = panel->Add<SpeedButton>(layout.buttonPrefix + std::to_string(k + 1), layout.button);
        button->SetFont(layout.font);
        button->SetCursor(CursorKind::Hand);
        button->OnClick = [this, k] { onPick_(k); };
        panels_[k] = panel;
        buttons_[k] = button;
        states_[k] = State::Open;
    }
}

void TileGrid::Open(const std::array<std::string, 9>& captions) {
    for (int k = 0; k < 9; ++k) {
        panels_[k]->SetColor(layout_.open);
        buttons_[k]->SetEnabled(true);
        buttons_[k]->SetCaption(captions[k]);
        states_[k] = State::Open;
    }
}

void TileGrid::Judge(int k, bool right) {
    // Goes first, since its checked access throws for a k outside 0 to 8.
    Disable(k);
    states_.at(k) = right ? State::Right : State::Wrong;
    panels_[k]->SetColor(right ? layout_.right : layout_.wrong);
}

bool TileGrid::HandleKey(SDL_Keycode key) {
    int k = CardForKey(key);
    if (k < 0) return false;
    // A picked tile's key is still reported as handled, but brings no second pick.
    if (!Picked(k)) onPick_(k);
    return true;
}

}  // namespace numi
