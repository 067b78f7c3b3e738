#pragma once
#include <cairo.h>

#include <string>

#include "toolkit/drawing.h"

namespace assetgen {

struct Rgb {
    double r, g, b;
};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
using numi::RoundedRect;
// Text centred on (cx, cy) in the given family and pixel size, filled with colour and outlined.
void CentredText(cairo_t* cr, const std::string& text, const std::string& family, double px, bool bold, double cx,
                 double cy, Rgb fill, Rgb outline, double outlineWidth);

// One emoji of the colour emoji font, its ink centred on (cx, cy) and size pixels across its
// longer side; mirrored left to right when asked (the animals then walk to the right).
void DrawEmoji(cairo_t* cr, const std::string& emoji, double cx, double cy, double size, bool mirror = false);
// The width and height of that ink.
struct InkSize {
    double w, h;
};
InkSize EmojiInkSize(const std::string& emoji, double size);

// Sky, sun and rolling hills: the friendly outdoor scene most screens stand on.
struct Scene {
    Rgb skyTop, skyBottom, hillBack, hillFront;
    double horizon;    // where the hills begin, as a share of the height
    double cloudBand;  // clouds stay above this share of the height
};
void PaintScene(cairo_t* cr, int w, int h, const Scene& scene, unsigned seed);
// A simple cloud of overlapping discs.
void Cloud(cairo_t* cr, double x, double y, double scale, double opacity = 0.9);

// The name in its four colours, letters bobbing up and down, from left at the height centreY;
// px is the letter size. Returns the width used.
double DrawNumiWord(cairo_t* cr, double left, double centreY, double px, double outline, bool bounce = true);

}  // namespace assetgen
