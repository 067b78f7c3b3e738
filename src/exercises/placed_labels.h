#pragma once
#include <initializer_list>
#include <string>

#include "toolkit/controls.h"

namespace numi {

// One see-through label of a screen: where it goes, its font and alignment, and its first words.
struct PlacedLabel {
    Label** label;
    const char* name;
    Rect bounds;
    Font font;
    Align align = Align::Left;
    const char* caption = "";
};

// Makes each label on the parent and stores it where the entry points.
void AddLabels(Control* parent, std::initializer_list<PlacedLabel> labels);

}  // namespace numi
