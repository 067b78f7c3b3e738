/*
 * Shows a grid of numbered pictures and returns the number of the one picked. Ask frames the
 * current picture and opens the form; a click or a key then sets chosen_ and closes it. Numbers
 * run from 1 while the arrays run from 0, so each access to an array shifts by one.
 */
#include "menu/picture_chooser.h"

#include <algorithm>

#include "menu/child_picker.h"
#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kBackground{255, 244, 214};
constexpr Color kFrameColour{255, 216, 74};
const Font kTitleFont{"Tahoma", 20, true, colors::Navy};
constexpr int kColumns = 10, kCell = 54, kPicture = 46, kTop = 50;
constexpr int kLeft = (kDesignWidth - kColumns * kCell) / 2;

}  // namespace

TForm_obrazek::TForm_obrazek() : Form("Form_obrazek") {
    SetColor(kBackground);
    Label_tytul = Add<Label>("Label_tytul", Rect{0, 12, kDesignWidth, 30});
    Label_tytul->SetFont(kTitleFont);
    Label_tytul->SetAlignment(Align::Center);
    Label_tytul->SetTransparent(true);
    for (int i = 0; i < kPictures; ++i) {
        // Fills the grid row by row: i = 23 is column 3, row 2, so its cell starts 162 right of
        // kLeft and at 50 + 108 = 158 down.
        Rect cell{kLeft + (i % kColumns) * kCell, kTop + (i / kColumns) * kCell, kCell, kCell};
        Frames[i] = Add<Panel>("Panel_obrazek" + std::to_string(i + 1), cell);
        Frames[i]->SetColor(kBackground);
        // The (54 - 46) / 2 = 4 left on each side is where the frame's colour shows round the
        // picture.
        int inset = (kCell - kPicture) / 2;
        Pictures[i] = Frames[i]->Add<Image>("Image_obrazek" + std::to_string(i + 1), Rect{inset, inset, kPicture, kPicture});
        Pictures[i]->SetStretch(true);
        Pictures[i]->SetTransparent(true);
        // The picture covers the middle of its panel, so both take the click.
        for (Control* c : std::initializer_list<Control*>{Frames[i], Pictures[i]}) {
            c->SetCursor(CursorKind::Hand);
            c->OnClick = [this, i] {
                chosen_ = i + 1;
                Close();
            };
        }
    }
}

void TForm_obrazek::FormShow() {
    Label_tytul->SetCaption(Services().Text("kids", "picture"));
    // A hundred pictures are decoded only when a parent first looks for one, not at start-up.
    if (loaded_) return;
    // Set before the loop, so a picture that fails to load stays blank and is not tried again.
    loaded_ = true;
    for (int i = 0; i < kPictures; ++i) {
        try {
            Pictures[i]->SetPicture(ChildPicture(i + 1));
        } catch (const std::exception&) {
            Pictures[i]->Clear();
        }
    }
}

int TForm_obrazek::Ask(int current) {
    chosen_ = 0;
    // A current of 0 frames picture 1, yet a cancel still returns the 0 that was passed in.
    Frame(std::clamp(current, 1, kPictures));
    ShowModal();
    return chosen_ ? chosen_ : current;
}

void TForm_obrazek::Frame(int number) {
    // The old frame is cleared first, so framing the same number again leaves it lit.
    Frames[framed_ - 1]->SetColor(kBackground);
    framed_ = number;
    Frames[framed_ - 1]->SetColor(kFrameColour);
}

void TForm_obrazek::FormKeyDown(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return Close();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
        chosen_ = framed_;
        return Close();
    }
    int step = key == SDLK_RIGHT ? 1 : key == SDLK_LEFT ? -1 : key == SDLK_DOWN ? kColumns : key == SDLK_UP ? -kColumns : 0;
    int next = framed_ + step;
    // Moves past either end are ignored: Down from 95 would be 105. Right from 10 goes on to 11,
    // the start of the next row.
    if (step && next >= 1 && next <= kPictures) Frame(next);
}

}  // namespace numi
