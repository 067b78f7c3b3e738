#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace numi {

// Numbered picture places (Image1, Image2, ...), all hidden until given a picture. Exercises
// address them by number. They can answer clicks by number, and can be framed by a second set
// made with Frames.
class PictureSlots {
public:
    PictureSlots(Control* parent, const std::string& prefix, int first, int count, const std::function<Point(int)>& place,
                 Size size = {32, 32});
    // Frames of the same numbers, `offset` up and left of each slot; made before the slots, they
    // lie under the pictures.
    static std::unique_ptr<PictureSlots> Frames(Control* parent, const std::string& prefix, int first, int count,
                                                const std::function<Point(int)>& place, const Picture& frame,
                                                Size size = {49, 49}, int offset = 8);
    Image* operator[](int number) const { return images_.at(number - first_); }
    int First() const { return first_; }
    int Count() const { return static_cast<int>(images_.size()); }
    void HideAll();
    void Show(int number, const Picture& picture);
    // Shows the picture already in place.
    void Show(int number) { (*this)[number]->SetVisible(true); }
    // A click on slot n (with the hand pointer) runs onClick(n).
    void SetOnClick(std::function<void(int number)> onClick);

private:
    int first_;
    std::vector<Image*> images_;
    std::function<void(int)> onClick_;
};

}  // namespace numi
