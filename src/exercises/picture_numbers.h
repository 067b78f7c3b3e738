#pragma once
#include "platform/random.h"

namespace numi {

// The hundred small pictures of data/ are 1.numi ... 100.numi.
inline constexpr int kSmallPictures = 100;

// One of them at random, as every screen that shows "some picture" draws it.
int DrawPictureNumber(Random& rng);

}  // namespace numi
