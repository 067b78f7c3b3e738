#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numi {

// Pixels with straight (not premultiplied) alpha, 0xAARRGGBB, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// One image of a Windows icon or cursor file. Newer icons may hold a PNG instead of a DIB; then
// `png` has its bytes for a PNG decoder and `pixels` is empty.
struct IconImage {
    std::optional<DecodedImage> pixels;
    std::string png;
    int hotspotX = 0, hotspotY = 0;  // cursors only
};

bool LooksLikeIcon(std::string_view bytes);

// Picks the image closest to preferredSize (the deepest colour of those) and decodes it: DIBs of
// 1, 4, 8, 24 or 32 bits with their mask. A 32-bit image keeps its own alpha (soft edges) unless
// every alpha byte is zero, in which case the mask decides. Throws std::runtime_error on
// malformed data.
IconImage ReadIcon(std::string_view bytes, int preferredSize = 32);
// The widths of the images the icon holds, each once, smallest first.
std::vector<int> IconSizes(std::string_view bytes);

}  // namespace numi
