#pragma once
#include <functional>
#include <memory>

#include "exercises/picture_slots.h"
#include "platform/random.h"

namespace numi {

// A sum or a difference shown with pictures: a + b as a pictures of one kind followed by b of
// another; (a + b) - b as a + b pictures of one kind with the last b crossed out. The places are
// the screen's (Image1 .. Image100 and the crossing-out marks Image_skr_1 .. Image_skr_100 above
// them).
class PictureHint {
public:
    PictureHint(Control* parent, const std::function<Point(int)>& place);
    std::unique_ptr<PictureSlots> Slots;
    std::unique_ptr<PictureSlots> CrossOuts;

    void Clear();
    // The pictures are drawn from the generator: n = rand mod 100 + 1 for each kind.
    void ShowAddition(Random& rng, int a, int b);
    void ShowSubtraction(Random& rng, int a, int b);
};

}  // namespace numi
