#pragma once
#include <array>
#include <functional>
#include <memory>

#include "exercises/picture_slots.h"
#include "toolkit/controls.h"

namespace numi {

// Where the ten boxes lie and where the ten pictures of a box lie in it.
struct PictureBoxesLayout {
    std::function<Rect(int box)> box;                 // box 0..9
    std::function<Point(int slot, int box)> slot;     // slot 1..10 of a box, in the box
    Color colour;
    Panel::BevelKind outerBevel = Panel::BevelKind::Raised;
    Panel::BevelKind innerBevel = Panel::BevelKind::None;
};

// Multiplication shown as boxes with equal numbers of pictures (Panel1 .. Panel10 holding
// Image1 .. Image100, ten a box).
class PictureBoxes {
public:
    PictureBoxes(Control* parent, const PictureBoxesLayout& layout);
    std::array<Panel*, 10> Panels;
    std::array<std::unique_ptr<PictureSlots>, 10> Images;

    void Clear();
    // `groups` boxes on screen, `groupSize` copies of the picture in each.
    void Show(int groups, int groupSize, const Picture& picture);
};

}  // namespace numi
