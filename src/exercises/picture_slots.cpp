/*
 * Keeps a run of images that callers address by number, with first_ subtracted to find the index.
 * The images are made on the parent and held here as plain pointers, so they must outlive the set.
 * A number outside the run makes the vector's at throw.
 */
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

std::unique_ptr<PictureSlots> PictureSlots::Frames(Control* parent, const std::string& prefix, int first, int count,
                                                   const std::function<Point(int)>& place, const Picture& frame, Size size,
                                                   int offset) {
    // The constructor calls this lambda but does not store it, so holding place by reference is
    // enough. With offset 8 a slot at x = 88 gets its frame at 80.
    auto frames = std::make_unique<PictureSlots>(
        parent, prefix, first, count, [&place, offset](int k) { return Point{place(k).x - offset, place(k).y - offset}; },
        size);
    for (Image* image : frames->images_) {
        image->SetTransparent(true);
        image->SetPicture(frame);
    }
    return frames;
}

void PictureSlots::HideAll() {
    for (Image* i : images_) i->SetVisible(false);
}

void PictureSlots::Show(int number, const Picture& picture) {
    Image* image = (*this)[number];
    image->SetPicture(picture);
    image->SetVisible(true);
}

void PictureSlots::SetOnClick(std::function<void(int number)> onClick) {
    onClick_ = std::move(onClick);
    for (int i = 0; i < Count(); ++i) {
        int number = first_ + i;
        images_[i]->SetCursor(CursorKind::Hand);
        // Reads onClick_ at the moment of the click, so the set must stay alive and in place while
        // its images can be clicked.
        images_[i]->OnClick = [this, number] { onClick_(number); };
    }
}

}  // namespace numi
