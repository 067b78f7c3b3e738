#pragma once
#include <functional>
#include <memory>
#include <string>

#include "exercises/picture_slots.h"
#include "toolkit/controls.h"

namespace numi {

// Where a ten-by-ten field of pictures lies and in which order it fills: picture k (1..100) goes
// to the cell order(k) returns, given as {row, column} from 0.
struct PictureFieldLayout {
    Point origin;    // the top-left cell, in the parent
    int pitch = 32;  // cell to cell, both ways
    std::function<Point(int k)> order;  // {x = column, y = row}
};

// A hundred numbered picture slots (Image<first> .. Image<first+99>) on a ten-by-ten grid, showing
// a number of copies of one picture: pictures 1..n of the field's order.
class PictureField {
public:
    PictureField(Control* parent, const std::string& prefix, int first, const PictureFieldLayout& layout);
    std::unique_ptr<PictureSlots> Slots;

    void Clear() { Slots->HideAll(); }
    void Show(int count, const Picture& picture);
    // How many pictures are on show.
    int Shown() const;
    // Where picture k (1..100) lies, in the parent.
    Point Place(int k) const;

private:
    PictureFieldLayout layout_;
};

}  // namespace numi
