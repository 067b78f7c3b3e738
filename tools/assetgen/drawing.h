#pragma once
#include <cairo.h>

#include <string>

namespace assetgen {

struct Rgb {
    double r, g, b;
};

// A surface that frees itself.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Text centred on (cx, cy) in the given family and pixel size, filled with colour and outlined.
void CentredText(cairo_t* cr, const std::string& text, const std::string& family, double px, bool bold, double cx,
                 double cy, Rgb fill, Rgb outline, double outlineWidth);

}  // namespace assetgen
