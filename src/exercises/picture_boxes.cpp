/*
 * Shows a product as up to ten panels with the same number of pictures in each. All panels and
 * slots are created once and hidden; Clear and Show then only switch them, and Show hides nothing,
 * so Clear has to run before a new question.
 */
#include "exercises/picture_boxes.h"

#include "toolkit/application.h"

namespace numi {

PictureBoxes::PictureBoxes(Control* parent, const PictureBoxesLayout& layout) {
    for (int box = 0; box < 10; ++box) {
        Panel* p = parent->Add<Panel>("Panel" + std::to_string(box + 1), layout.box(box));
        p->SetColor(layout.colour);
        p->SetBevel(layout.outerBevel);
        p->SetInnerBevel(layout.innerBevel);
        p->SetVisible(false);
        Panels[box] = p;
        // Copied so that the lambda does not depend on the caller's layout object. Image numbers
        // run on across boxes: in box 2 they are 21..30, and subtracting 20 gives slots 1..10.
        auto slot = layout.slot;
        Images[box] = std::make_unique<PictureSlots>(p, "Image", box * 10 + 1, 10,
                                                     [slot, box](int k) { return slot(k - box * 10, box); });
    }
}

void PictureBoxes::Clear() {
    for (int box = 0; box < 10; ++box) {
        Panels[box]->SetVisible(false);
        Images[box]->HideAll();
    }
}

// groups must not exceed 10, the size of both arrays; 0 shows nothing.
void PictureBoxes::Show(int groups, int groupSize, const Picture& picture) {
    for (int box = 0; box < groups; ++box) Panels[box]->SetVisible(true);
    // The empty boxes come first, then their pictures, as a child would set them out.
    Application::Get().Repaint();
    for (int box = 0; box < groups; ++box)
        for (int k = 1; k <= groupSize; ++k) Images[box]->Show(box * 10 + k, picture);
}

}  // namespace numi
