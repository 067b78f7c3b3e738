/*
 * Places a hundred picture slots on a grid and shows the first few of them, in the sequence the
 * layout's order function gives.
 */
#include "exercises/picture_field.h"

namespace numi {

PictureField::PictureField(Control* parent, const std::string& prefix, int first, const PictureFieldLayout& layout)
    : layout_(layout) {
    // layout_ is set in the initialiser list, so Place can already be used while the slots are
    // built.
    Slots = std::make_unique<PictureSlots>(parent, prefix, first, 100, [this, first](int n) { return Place(n - first + 1); });
}

Point PictureField::Place(int k) const {
    Point cell = layout_.order(k);
    return {layout_.origin.x + layout_.pitch * cell.x, layout_.origin.y + layout_.pitch * cell.y};
}

// A count above the number of slots is cut off, and pictures already showing beyond count stay.
void PictureField::Show(int count, const Picture& picture) {
    for (int k = 1; k <= count && k <= Slots->Count(); ++k) Slots->Show(Slots->First() + k - 1, picture);
}

int PictureField::Shown() const {
    int n = 0;
    for (int i = 0; i < Slots->Count(); ++i) n += (*Slots)[Slots->First() + i]->Visible();
    return n;
}

}  // namespace numi
