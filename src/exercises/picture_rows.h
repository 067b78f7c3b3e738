#pragma once
#include <array>
#include <functional>
#include <memory>

#include "exercises/picture_slots.h"
#include "platform/random.h"
#include "toolkit/controls.h"

namespace numi {

// Five rows of ten equal pictures between two columns of numbers: the left number counts from
// the left, the right one from the right, as the arrows over the columns show. Pictures are
// Image<r>_<c>, their frames Image_ramka<r>_<c> (8 up and left, under the pictures), the numbers
// Label_lewy<r> and Label_prawy<r>, rows and columns from 1. `top` is the first row's top.
class PictureRows {
public:
    static constexpr int kRows = 5, kColumns = 10;
    PictureRows(Control* parent, int top);
    Image* Picture(int row, int column) const { return (*pictures_[row - 1])[column]; }
    Image* Frame(int row, int column) const { return (*frames_[row - 1])[column]; }
    std::array<Label*, kRows> Label_lewy, Label_prawy;
    Image *Image_strzalka1, *Image_strzalka2;
    Bevel *Bevel1, *Bevel2;

    // Each row gets a picture of its own, drawn from the generator (rand mod 100 + 1), in row
    // order; every frame is hidden and every picture enabled.
    void NewPictures(Random& rng);
    // A click on a picture runs onClick(row, column).
    void SetOnClick(std::function<void(int row, int column)> onClick);
    static Point Place(int top, int row, int column);

private:
    std::array<std::unique_ptr<PictureSlots>, kRows> frames_, pictures_;
};

}  // namespace numi
