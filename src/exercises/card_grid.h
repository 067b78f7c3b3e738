#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include <SDL_keycode.h>

#include "toolkit/controls.h"

namespace numi {

// Where a three-by-three grid lies: card k in column k div 3, row k mod 3, and the hover frame
// drawn `frameOffset` pixels up and left of the card under the pointer.
struct CardGridLayout {
    std::array<int, 3> columns;
    std::array<int, 3> rows;
    Size card;
    std::string prefix = "Image_kwadrat";                 // Image_kwadrat0 .. Image_kwadrat8
    std::string frameName = "Image_kwadrat_obramowanie";
    std::filesystem::path framePicture;
    int frameOffset = 8;
};

// Nine cards (or tiles) picked by a click or by their key (Q A Z / W S X / E D C), with a hover
// frame that follows the pointer. A picked card can be taken away or left on screen disabled;
// a key still reaches a card that is gone.
class CardGrid {
public:
    CardGrid(Control* parent, const CardGridLayout& layout, std::function<void(int card)> onPick);
    Image* Card(int k) const { return cards_.at(k); }
    Image* Image_obramowanie;  // the hover frame

    void SetCard(int k, const Picture& picture);
    // Every card back on screen and enabled, no frame.
    void ShowAll();
    // The card leaves the screen, and the frame with it.
    void Take(int k);
    // The card stays, but a click on it does nothing any more.
    void Disable(int k);
    void HideFrame();
    bool HandleKey(SDL_Keycode key);

private:
    void Hover(int k);
    CardGridLayout layout_;
    std::array<Image*, 9> cards_;
    std::function<void(int)> onPick_;
};

}  // namespace numi
