#pragma once
#include <array>
#include <functional>
#include <string>

#include <SDL_keycode.h>

#include "toolkit/controls.h"

namespace numi {

// Where a three-by-three grid of captioned tiles lies and how it looks: tile k (0-based) in column
// k div 3 and row k mod 3, a coloured panel with a caption button inside it.
struct TileGridLayout {
    std::array<int, 3> columns;
    std::array<int, 3> rows;
    Size tile;
    Rect button;  // inside the tile
    Font font;
    Color open, right, wrong;
    std::string panelPrefix = "Panel";          // Panel1 .. Panel9
    std::string buttonPrefix = "Btn_dzialanie";  // Btn_dzialanie1 .. Btn_dzialanie9
};

// Nine tiles picked by a click or by their key (Q A Z / W S X / E D C). A tile is judged once:
// the screen disables it as it takes the pick and colours it with the judgement, and it stays so
// until the grid is opened again. A click or key on a disabled tile does nothing.
class TileGrid {
public:
    enum class State { Open, Right, Wrong };
    TileGrid(Control* parent, const TileGridLayout& layout, std::function<void(int tile)> onPick);
    Panel* Tile(int k) const { return panels_.at(k); }
    SpeedButton* Button(int k) const { return buttons_.at(k); }
    State TileState(int k) const { return states_.at(k); }
    bool Picked(int k) const { return !buttons_.at(k)->Enabled(); }

    // Every tile open again, with its caption.
    void Open(const std::array<std::string, 9>& captions);
    // No further picks of the tile.
    void Disable(int k) { buttons_.at(k)->SetEnabled(false); }
    // The tile, disabled, in the colour of its judgement.
    void Judge(int k, bool right);
    bool HandleKey(SDL_Keycode key);

private:
    TileGridLayout layout_;
    std::array<Panel*, 9> panels_;
    std::array<SpeedButton*, 9> buttons_;
    std::array<State, 9> states_;
    std::function<void(int)> onPick_;
};

}  // namespace numi
