#pragma once
#include <cairo.h>

#include "toolkit/geometry.h"

namespace numi {

// Shared drawing helpers for the controls and the toolkit's own forms.
void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c);
void Draw3dFrame(cairo_t* cr, double w, double h, bool raised);

}  // namespace numi
