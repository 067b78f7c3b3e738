/*
 * Offers a button for each child, at most nine, and tells the progress keeper which one was
 * picked. The constructor builds all nine cards once; each FormShow then reloads the children into
 * Shown, lays out and reveals as many cards as there are children, and highlights the current
 * child. Clicks, digits and Enter all end in Choose, which takes a position in Shown, so card i
 * must keep standing for Shown[i].
 */
#include "menu/child_picker.h"

#include <algorithm>

#include "services/shared_state.h"

namespace numi {
namespace {

constexpr Color kBackground{255, 244, 214};  // warm paper
constexpr Color kCardColour = colors::White;
constexpr Color kChosenColour{255, 216, 74};  // the child who played last, in warm yellow
const Font kTitleFont{"Tahoma", 40, true, colors::Navy};
const Font kNameFont{"Tahoma", 24, true, colors::Navy};
const Font kDigitFont{"Tahoma", 16, true, colors::Gray};
constexpr int kCardW = 230, kCardH = 145, kGapX = 25, kGapY = 16, kColumns = 3;
constexpr int kPictureSize = 80;
constexpr int kTop = 100;

}  // namespace

Picture ChildPicture(int number) {
    // A number outside the range is pulled to its nearest end, so 0 loads 1.numi and 250 loads
    // 100.numi.
    return Picture::Load(Services().DataPath(std::to_string(std::clamp(number, 1, 100)) + ".numi"));
}

TForm_kto_gra::TForm_kto_gra() : Form("Form_kto_gra") {
    SetColor(kBackground);
    Label_tytul = Add<Label>("Label_tytul", Rect{0, 25, kDesignWidth, 60});
    Label_tytul->SetFont(kTitleFont);
    Label_tytul->SetAlignment(Align::Center);
    Label_tytul->SetTransparent(true);
    for (int i = 0; i < kCards; ++i) {
        Card& card = Cards[i];
        std::string n = std::to_string(i + 1);
        card.panel = Add<Panel>("Panel_dziecko" + n, Rect{0, 0, kCardW, kCardH});
        card.panel->SetColor(kCardColour);
        card.panel->SetBevel(Panel::BevelKind::Raised);
        card.picture = card.panel->Add<Image>("Image_dziecko" + n, Rect{(kCardW - kPictureSize) / 2, 8, kPictureSize, kPictureSize});
        card.picture->SetStretch(true);
        card.picture->SetTransparent(true);
        card.name = card.panel->Add<Label>("Label_dziecko" + n, Rect{4, 92, kCardW - 8, 48});
        card.name->SetFont(kNameFont);
        card.name->SetAlignment(Align::Center);
        card.name->SetTransparent(true);
        card.name->SetFitted(true, LongWords::Break);
        card.digit = card.panel->Add<Label>("Label_klawisz" + n, Rect{8, 6, 24, 20});
        card.digit->SetFont(kDigitFont);
        card.digit->SetTransparent(true);
        card.digit->SetCaption(n);
        // All four controls of a card get the same handler, so a click on the picture, name or
        // digit counts as one on the panel. The index is captured by value because the loop
        // variable is gone by the time of a click.
        for (Control* c : std::initializer_list<Control*>{card.panel, card.picture, card.name, card.digit}) {
            c->SetCursor(CursorKind::Hand);
            c->OnClick = [this, i] { Choose(static_cast<size_t>(i)); };
        }
    }
}

void TForm_kto_gra::ApplyCaptions() { Label_tytul->SetCaption(Services().Text("kids", "who")); }

void TForm_kto_gra::FormShow() {
    ApplyCaptions();
    ProgressKeeper* keeper = Services().Progress.get();
    Shown = keeper ? keeper->Children() : std::vector<Child>{};
    if (Shown.size() > kCards) Shown.resize(kCards);
    int count = static_cast<int>(Shown.size());
    // Rounds up: 5 children give (5 + 2) / 3 = 2 rows.
    int rows = (count + kColumns - 1) / kColumns;
    // Moves the block down by half a row step for each row not used: three rows start at 100, two
    // at 100 + 161 / 2 = 180, one at 261.
    int top = kTop + (3 - rows) * (kCardH + kGapY) / 2;
    highlighted_ = 0;
    for (int i = 0; i < kCards; ++i) {
        Card& card = Cards[i];
        card.panel->SetVisible(i < count);
        if (i >= count) continue;
        // Each row is centred, so two children stand in the middle rather than at the left.
        int row = i / kColumns, inRow = std::min(kColumns, count - row * kColumns);
        // With 5 children the second row holds 2 cards, 2 * 230 + 25 = 485 wide, and half of what
        // remains of the width goes on its left.
        int left = (kDesignWidth - inRow * kCardW - (inRow - 1) * kGapX) / 2;
        card.panel->SetBounds(Rect{left + (i % kColumns) * (kCardW + kGapX), top + row * (kCardH + kGapY), kCardW, kCardH});
        card.name->SetCaption(ChildDisplayName(Shown[i]));
        try {
            card.picture->SetPicture(ChildPicture(Shown[i].picture));
        } catch (const std::exception&) {
            card.picture->Clear();  // a missing picture leaves the name alone on its button
        }
        if (keeper && Shown[i].id == keeper->CurrentChild()) highlighted_ = i;
    }
    Highlight(highlighted_);
}

void TForm_kto_gra::Highlight(int index) {
    highlighted_ = index;
    for (int i = 0; i < kCards; ++i) Cards[i].panel->SetColor(i == index ? kChosenColour : kCardColour);
}

void TForm_kto_gra::Choose(size_t index) {
    // Stops a digit without a card, such as 7 with three children, and Enter when there are no
    // children; the form then stays open.
    if (index >= Shown.size()) return;
    if (ProgressKeeper* keeper = Services().Progress.get()) keeper->ChooseChild(Shown[index].id);
    Close();
}

void TForm_kto_gra::FormKeyDown(SDL_Keycode key) {
    int count = static_cast<int>(Shown.size());
    if (key >= SDLK_1 && key <= SDLK_9) return Choose(static_cast<size_t>(key - SDLK_1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Choose(static_cast<size_t>(key - SDLK_KP_1));
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) return Choose(static_cast<size_t>(highlighted_));
    if (key == SDLK_ESCAPE) return Close();
    if (count == 0) return;
    int step = key == SDLK_RIGHT ? 1 : key == SDLK_LEFT ? -1 : key == SDLK_DOWN ? kColumns : key == SDLK_UP ? -kColumns : 0;
    if (step == 0) return;
    int next = highlighted_ + step;
    // A step past either end is ignored, not wrapped. Right from the last card of a row goes on to
    // the first of the next, while Down from card 2 of 5 children would give 5 and does nothing.
    if (next >= 0 && next < count) Highlight(next);
}

}  // namespace numi
