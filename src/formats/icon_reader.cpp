/*
 * Reads icon and cursor files: chooses the directory entry nearest to a wanted size and hands back
 * either its PNG bytes as they stand or its bitmap decoded to ARGB pixels, top row first. Numbers
 * are fetched through small helpers that throw when they would pass the end of the data. ReadIcon
 * cuts out the chosen image before decoding, so offsets in DecodeDib count from that image's own
 * header.
 */
#include "formats/icon_reader.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace numi {
namespace {

uint16_t U16(std::string_view b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("icon file is cut short");
    // Low byte first. The casts to uint8_t matter where char is signed: a byte of 0x80 or more
    // would otherwise spill ones into the upper bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | static_cast<uint32_t>(U16(b, at + 2)) << 16; }

int32_t I32(std::string_view b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

uint8_t U8(std::string_view b, size_t at) {
    if (at >= b.size()) throw std::runtime_error("icon file is cut short");
    return static_cast<uint8_t>(b[at]);
}

DecodedImage DecodeDib(std::string_view dib) {
    uint32_t headerSize = U32(dib, 0);
    int32_t width = I32(dib, 4);
    // A 32 by 32 image therefore states a height of 64.
    int32_t height = I32(dib, 8) / 2;  // the colour rows and the mask rows
    int bpp = U16(dib, 14);
    uint32_t compression = U32(dib, 16);
    uint32_t colorsUsed = headerSize >= 36 ? U32(dib, 32) : 0;
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024)
        throw std::runtime_error("icon image has an impossible size");
    if (compression != 0) throw std::runtime_error("compressed icon images are not supported");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        throw std::runtime_error("icon image has an unsupported colour depth");

    size_t paletteAt = headerSize;
    // A colour count of 0 means the full palette: at 4 bits 16 entries, 64 bytes.
    size_t paletteSize = bpp <= 8 ? (colorsUsed ? colorsUsed : 1u << bpp) : 0;
    size_t pixelsAt = paletteAt + paletteSize * 4;
    // Rows are padded to whole groups of 4 bytes: 17 pixels at 4 bits are 68 bits, which take 12
    // bytes.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    size_t maskAt = pixelsAt + stride * height;
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // A missing mask is tolerated, while missing colour rows are an error.
    bool hasMask = maskAt + maskStride * height <= dib.size();
    if (pixelsAt + stride * height > dib.size()) throw std::runtime_error("icon file is cut short");

    DecodedImage img;
    img.width = width;
    img.height = height;
    img.argb.resize(static_cast<size_t>(width) * height);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        // Rows are stored from the bottom up, so the first output row comes from the last stored
        // one.
        size_t src = pixelsAt + stride * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            uint32_t px;
            if (bpp == 32) {
                size_t p = src + x * 4;
                px = U8(dib, p + 3) << 24 | U8(dib, p + 2) << 16 | U8(dib, p + 1) << 8 | U8(dib, p);
                if (px >> 24) anyAlpha = true;
            } else if (bpp == 24) {
                size_t p = src + x * 3;
                px = 0xFF000000u | U8(dib, p + 2) << 16 | U8(dib, p + 1) << 8 | U8(dib, p);
            } else {
                int perByte = 8 / bpp;
                uint8_t byte = U8(dib, src + x / perByte);
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                int shift = (perByte - 1 - x % perByte) * bpp;
                size_t index = (byte >> shift) & ((1u << bpp) - 1);
                // An index past a shortened palette would take pixel data for a colour, so it
                // falls back to the first entry.
                if (index >= paletteSize) index = 0;
                size_t p = paletteAt + index * 4;
                px = 0xFF000000u | U8(dib, p + 2) << 16 | U8(dib, p + 1) << 8 | U8(dib, p);
            }
            img.argb[static_cast<size_t>(row) * width + x] = px;
        }
    }
    // A 32-bit image with some alpha brings its own transparency, and the mask is ignored. When
    // every alpha is 0 the mask decides, or without one the image is made opaque; otherwise
    // nothing of it would show.
    bool useMask = hasMask && !(bpp == 32 && anyAlpha);
    if (bpp == 32 && !anyAlpha && !hasMask)
        for (auto& px : img.argb) px |= 0xFF000000u;
    if (useMask) {
        for (int row = 0; row < height; ++row) {
            size_t src = maskAt + maskStride * (height - 1 - row);
            for (int x = 0; x < width; ++x) {
                bool transparent = (U8(dib, src + x / 8) >> (7 - x % 8)) & 1;
                uint32_t& px = img.argb[static_cast<size_t>(row) * width + x];
                px = transparent ? 0 : (px | 0xFF000000u);
            }
        }
    }
    return img;
}

}  // namespace

bool LooksLikeIcon(std::string_view b) {
    // Type 1 is an icon, 2 a cursor. Requiring a count above 0 also means that ReadIcon finds at
    // least one entry to choose.
    return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0 && (b[4] || b[5]);
}

std::vector<int> IconSizes(std::string_view bytes) {
    if (!LooksLikeIcon(bytes)) throw std::runtime_error("not an icon file");
    std::vector<int> sizes;
    for (int i = 0, count = U16(bytes, 4); i < count; ++i) {
        size_t e = 6 + 16 * static_cast<size_t>(i);
        // The size is one byte, so 0 stands for 256.
        sizes.push_back(U8(bytes, e) ? U8(bytes, e) : 256);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

IconImage ReadIcon(std::string_view bytes, int preferredSize) {
    if (!LooksLikeIcon(bytes)) throw std::runtime_error("not an icon file");
    bool cursor = U16(bytes, 2) == 2;
    int count = U16(bytes, 4);
    int best = -1, bestDistance = 0, bestDepth = 0;
    for (int i = 0; i < count; ++i) {
        size_t e = 6 + 16 * static_cast<size_t>(i);
        int size = U8(bytes, e) ? U8(bytes, e) : 256;
        // A cursor entry holds its hotspot at this place instead of a depth.
        int depth = cursor ? 0 : U16(bytes, e + 6);
        int distance = std::abs(size - preferredSize);
        // With 32 and 48 on offer for a wanted 40, both are 8 away and the deeper one wins; at
        // equal depth the earlier entry stays.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
            best = i;
            bestDistance = distance;
            bestDepth = depth;
        }
    }
    size_t e = 6 + 16 * static_cast<size_t>(best);
    uint32_t length = U32(bytes, e + 8);
    uint32_t offset = U32(bytes, e + 12);
    // Subtracting, after offset is known to fit, avoids a 32-bit sum of offset and length that
    // could wrap to a small number.
    if (offset > bytes.size() || length > bytes.size() - offset) throw std::runtime_error("icon file is cut short");
    std::string_view data = bytes.substr(offset, length);
    IconImage out;
    if (cursor) {
        out.hotspotX = U16(bytes, e + 4);
        out.hotspotY = U16(bytes, e + 6);
    }
    // The eight signature bytes tell the two forms apart; a PNG is copied whole and left for the
    // caller to decode.
    if (data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) out.png = std::string(data);
    else out.pixels = DecodeDib(data);
    return out;
}

}  // namespace numi
