#include "exercises/picture_slots.h"

namespace numi {

PictureSlots::PictureSlots(Control* parent, const std::string& prefix, int first, int count,
                           const std::function<Point(int)>& place, Size size)
    : first_(first) {
    for (int k = first; k < first + count; ++k) {
        Point p = place(k);
        Image* image = parent->Add<Image>(prefix + std::to_string(k), Rect{p.x, p.y, size.w, size.h});
        image->SetVisible(false);
        images_.push_back(image);
    }
}

void PictureSlots::HideAll() {
    for (Image* i : images_) i->SetVisible(false);
}

void PictureSlots::Show(int number, const Picture& picture) {
    Image* image = (*this)[number];
    image->SetPicture(picture);
    image->SetVisible(true);
}

}  // namespace numi
