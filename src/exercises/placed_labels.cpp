/*
 * Makes a batch of labels from a table and writes each pointer through the entry's label, which
 * must not be null.
 */
#include "exercises/placed_labels.h"

namespace numi {

void AddLabels(Control* parent, std::initializer_list<PlacedLabel> labels) {
    for (const PlacedLabel& l : labels) {
        Label* made = parent->Add<Label>(l.name, l.bounds);
        made->SetFont(l.font);
        made->SetAlignment(l.align);
        made->SetTransparent(true);
        made->SetCaption(l.caption);
        *l.label = made;
    }
}

}  // namespace numi
