/*
 * Reduces one generator draw to a number from 1 to kSmallPictures.
 */
#include "exercises/picture_numbers.h"

namespace numi {

int DrawPictureNumber(Random& rng) { return rng.Next() % kSmallPictures + 1; }

}  // namespace numi
