#include "toolkit/drawing.h"

namespace numi {

void FillRect(cairo_t* cr, double x, double y, double w, double h, Color c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void Draw3dFrame(cairo_t* cr, double w, double h, bool raised) {
    Color light = raised ? colors::ButtonHighlight : colors::ButtonShadow;
    Color dark = raised ? colors::ButtonShadow : colors::ButtonHighlight;
    FillRect(cr, 0, 0, w, 1, light);
    FillRect(cr, 0, 0, 1, h, light);
    FillRect(cr, 0, h - 1, w, 1, dark);
    FillRect(cr, w - 1, 0, 1, h, dark);
}

}  // namespace numi
