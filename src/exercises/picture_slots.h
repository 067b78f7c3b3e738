#pragma once
#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace numi {

// A row-by-row set of numbered picture places (Image1, Image2, ...), all hidden until given a
// picture. Exercises address them by number, from 1.
class PictureSlots {
public:
    PictureSlots(Control* parent, const std::string& prefix, int first, int count, const std::function<Point(int)>& place,
                 Size size = {32, 32});
    Image* operator[](int number) const { return images_.at(number - first_); }
    int First() const { return first_; }
    int Count() const { return static_cast<int>(images_.size()); }
    void HideAll();
    void Show(int number, const Picture& picture);

private:
    int first_;
    std::vector<Image*> images_;
};

}  // namespace numi
