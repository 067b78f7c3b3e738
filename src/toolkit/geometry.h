#pragma once
#include <cstdint>

namespace numi {

struct Point {
    int x = 0, y = 0;
};

struct Size {
    int w = 0, h = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

// The smallest rectangle holding both.
inline Rect Union(const Rect& a, const Rect& b) {
    int x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    int x1 = a.Right() > b.Right() ? a.Right() : b.Right(), y1 = a.Bottom() > b.Bottom() ? a.Bottom() : b.Bottom();
    return {x0, y0, x1 - x0, y1 - y0};
}

// Colours arrive from the design as one number with red in the low byte (2168011 is red 203,
// green 20, blue 33), or by name.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static constexpr Color FromNumber(uint32_t n) {
        return Color{static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>((n >> 8) & 0xFF),
                     static_cast<uint8_t>((n >> 16) & 0xFF), 255};
    }
    constexpr uint32_t ToNumber() const { return r | (g << 8) | (b << 16); }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

namespace colors {
constexpr Color Black{0, 0, 0};
constexpr Color White{255, 255, 255};
constexpr Color Lime{0, 255, 0};
constexpr Color Navy{0, 0, 128};
constexpr Color Yellow{255, 255, 0};
constexpr Color Silver{192, 192, 192};
constexpr Color Gray{128, 128, 128};
constexpr Color Red{255, 0, 0};
constexpr Color Aqua{0, 255, 255};
constexpr Color Fuchsia{255, 0, 255};
constexpr Color ButtonFace{240, 240, 240};
constexpr Color ButtonShadow{160, 160, 160};
constexpr Color ButtonHighlight{255, 255, 255};
constexpr Color WindowText{0, 0, 0};
}  // namespace colors

// The design's screen: every form is laid out in these coordinates and the window scales them.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;

}  // namespace numi
