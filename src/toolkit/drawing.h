#pragma once
#include <cairo.h>

#include "toolkit/geometry.h"

namespace numi {

// Shared drawing helpers for the controls and the toolkit's own forms.

// A rectangle of user space moved out to whole device pixels. At a scale that is not whole, edges
// that meet in the design then meet on the screen (no seam of background between them) and a line
// one design pixel wide stays one solid line instead of two half-grey ones.
void SnappedRectangle(cairo_t* cr, double x, double y, double w, double h);
// The same rectangle in device pixels (x, y, w, h); false when user space is turned or skewed.
bool SnappedDeviceRect(cairo_t* cr, double x, double y, double w, double h, Rect& device);
// User space becomes the target's own pixels (those SnappedDeviceRect counts in).
void UsePixelSpace(cairo_t* cr);
// User space to the target's own pixels as px = kx * x + tx, py = ky * y + ty; false when user
// space is turned or skewed.
bool PixelTransform(cairo_t* cr, double& kx, double& ky, double& tx, double& ty);
void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c);
// A rectangle with corners of radius r as a closed sub-path of its own, for the caller to fill or
// stroke.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// The contrast of two colours as the web's accessibility guidelines measure it, from 1 (alike) to
// 21 (black on white); 4.5 is what body text needs to be read.
double ContrastRatio(Color a, Color b);
// Black or white, whichever stands out more from the colour: the rim that keeps a text of that
// colour legible on any picture behind it.
Color LegibleRim(Color text);
void Draw3dFrame(cairo_t* cr, double w, double h, bool raised);

}  // namespace numi
